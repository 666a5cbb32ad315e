/*
 * Drives the real timer form with clicks and keys and checks how a countdown starts, ticks, stops
 * and restarts. Time comes from two sources: FakeClock supplies the seconds the countdown is
 * computed from and moves when a test moves it, while Timer1 fires in real time whenever a test
 * waits for events. A TickRecorder sits between Timer1 and the form's handler and notes the
 * display before and after a tick. The tests create the clock first, then the form, then the
 * recorder, so that the recorder is destroyed while the form still exists. KeisokuChuu and Start
 * are the program's own globals, read here to check the state behind the display.
 */
#include "FakeClock.h"
#include "Looks.h"
#include "MainFormFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstdint>

namespace {

// Start seconds for the fake clock, small enough to fit the 32-bit Start without wrapping.
constexpr std::time_t kNow = 1700000000;
// The least real time allowed between ticks, 100 ms in nanoseconds, the unit of
// QElapsedTimer::nsecsElapsed().
constexpr qint64 kIntervalNs = 100 * 1000 * 1000;

// Records each tick of Timer1 (when it came, and the display's text before
// and after it) while the form's own handler goes on running it.
class TickRecorder
{
public:
    // Keeps the form's handler before replacing it, so that ticks can be passed on and the handler
    // put back at the end.
    explicit TickRecorder(TForm1 *Form) : FForm(Form), FBound(Form->Timer1->OnTimer())
    {
        // Must run before the handler is set, since an unstarted QElapsedTimer gives no defined
        // reading. The lambda below holds this object's address, so a recorder must not be copied
        // or moved.
        Clock.start();
        Form->Timer1->SetOnTimer([this](TObject *Sender) {
            At.append(Clock.nsecsElapsed());
            Before.append(FForm->LCDNumber1->Value());
            // Runs between the two readings of the display, which makes Before and After a pair
            // with the same index.
            if (FBound)
                FBound(Sender);
            After.append(FForm->LCDNumber1->Value());
        });
    }
    // Timer1 must still exist here; without this step it would go on calling a lambda whose
    // recorder is gone.
    ~TickRecorder() { FForm->Timer1->SetOnTimer(FBound); }

    // Rises when a tick begins, so while the form's handler runs After is still one entry shorter.
    int Count() const { return int(At.size()); }

    QElapsedTimer Clock;
    QList<qint64> At; // nanoseconds on Clock at the tick's start
    QStringList Before;
    QStringList After;

private:
    TForm1 *FForm;
    TNotifyEvent FBound;
};

void ClickButton1(TForm1 *Form)
{
    QTest::mouseClick(Form->Button1->Handle(), Qt::LeftButton);
}

// Picks Index in the duration list as a user does from the keyboard, so that
// the preset selection shows it (-1: clears the text, naming no entry).
void PickDuration(TForm1 *Form, int Index)
{
    // Keys go to the list's own widget, so the form learns of the choice through the widget's
    // signals rather than a property set by the test.
    QWidget *box = Form->ComboBox1->Handle();
    if (Index < 0) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        return;
    }
    // One key press moves one entry: from the starting index 2, index 9 takes seven presses down
    // and index 0 two presses up. Index must name an existing entry, as the loops end only when
    // ItemIndex reaches it.
    while (Form->ComboBox1->ItemIndex() < Index)
        QTest::keyClick(box, Qt::Key_Down);
    while (Form->ComboBox1->ItemIndex() > Index)
        QTest::keyClick(box, Qt::Key_Up);
}

// Chooses the silent alarm with a click, so that an expiry sounds nothing.
void ChooseSilentAlarm(TForm1 *Form)
{
    QRadioButton *silent = Form->RadioGroup1->Button(2);
    // Aims 8 pixels from the left edge, at the round indicator, because the label may be narrower
    // than the widget and a click at its centre could miss.
    QTest::mouseClick(silent, Qt::LeftButton, {}, QPoint(8, silent->height() / 2));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data supplies the rows
// for its namesake, and init() runs again before each row.
class tst_Countdown : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void start_data();
    void start();
    void stop();
    void startAndStopBeforeFirstTick();
    void restartCountsFullPresetAgain();
    void listLosesFocusAtStartAndDoesNotGetItBack();
    void ticks_data();
    void ticks();
    void tickSpacing();
};

// The fake's directory goes in front because PATH is searched from the left; the rest stays so
// that other programs are still found. The change lasts for the whole process.
void tst_Countdown::initTestCase()
{
    // The player the expiry may start is the silent stand-in.
    qputenv("PATH", QByteArray(FAKE_APLAY_DIR) + ':' + qgetenv("PATH"));
}

void tst_Countdown::init()
{
    // Qt Test drops this setting after each test function, so it belongs here and not in
    // initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_Countdown::start_data()
{
    QTest::addColumn<int>("secondsBeforeFirstTick");
    QTest::addColumn<QString>("firstTickShows");
    // The preset is 180 seconds: with 0 elapsed the tick shows 3:00, with 1 elapsed 2:59.
    QTest::newRow("first tick in the start second") << 0 << "3:00";
    QTest::newRow("first tick in the next second") << 1 << "2:59";
}

void tst_Countdown::start()
{
    QFETCH(int, secondsBeforeFirstTick);
    QFETCH(QString, firstTickShows);
    FakeClock clock(kNow);
    MainFormFixture form;
    QVERIFY(form.Show());
    TickRecorder ticks(form.Form);

    // Read before the click, so the gap checked below spans the click and the full wait for the
    // first tick.
    const qint64 clickedAt = ticks.Clock.nsecsElapsed();
    ClickButton1(form.Form);

    QCOMPARE(KeisokuChuu, 1);
    QCOMPARE(Start, std::int32_t(kNow));
    QCOMPARE(form->Color(), clBlue);
    QCOMPARE(form->LCDNumber1->Color(), clGreen);
    // The colour set on the control and the colour its widget shows are checked separately, since
    // one can be right while the other is not. The button's caption and the list's enabled state
    // are treated the same way.
    QCOMPARE(ShownColour(form->Handle()), QColor(0, 0, 255));
    QCOMPARE(ShownColour(form->LCDNumber1->Handle()), QColor(0, 128, 0));
    QCOMPARE(form->Button1->Caption(), QStringLiteral("STOP"));
    QCOMPARE(qobject_cast<QPushButton *>(form->Button1->Handle())->text(), QStringLiteral("STOP"));
    QVERIFY(!form->ComboBox1->Enabled());
    QVERIFY(!form->ComboBox1->Handle()->isEnabled());
    QVERIFY(form->Timer1->Running());
    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("3:00"));
    QCOMPARE(ticks.Count(), 0);

    clock.Advance(secondsBeforeFirstTick);
    // Waiting here runs the event loop, which lets Timer1 fire; the checks above saw the form as
    // the click alone left it.
    QTRY_VERIFY(ticks.Count() >= 1);
    // Until the first tick the display showed what it showed before the start.
    QCOMPARE(ticks.Before.first(), QStringLiteral("3:00"));
    QCOMPARE(ticks.After.first(), firstTickShows);
    QCOMPARE(form->LCDNumber1->Value(), firstTickShows);
    const qint64 firstTickAfter = ticks.At.first() - clickedAt;
    // Only an early tick fails. Lateness has no limit here, because a loaded machine can delay a
    // timer.
    QVERIFY2(firstTickAfter >= kIntervalNs,
             qPrintable(QStringLiteral("first tick %1 ms after the click").arg(firstTickAfter / 1e6)));
    // The look is the running one all along.
    QCOMPARE(form->Color(), clBlue);
    QCOMPARE(form->LCDNumber1->Color(), clGreen);
    QCOMPARE(form->LCDNumber1->Digits(), 4);
}

void tst_Countdown::stop()
{
    FakeClock clock(kNow);
    MainFormFixture form;
    QVERIFY(form.Show());
    TickRecorder ticks(form.Form);

    ClickButton1(form.Form);
    clock.Advance(5);
    QTRY_COMPARE(form->LCDNumber1->Value(), QStringLiteral("2:55"));

    ClickButton1(form.Form);

    QCOMPARE(KeisokuChuu, 0);
    // Stopping leaves the start second as it was; the next start overwrites it.
    QCOMPARE(Start, std::int32_t(kNow));
    QCOMPARE(form->Color(), clBackground);
    QCOMPARE(form->LCDNumber1->Color(), clBlack);
    QCOMPARE(ShownColour(form->Handle()), IdleWindowColour());
    QCOMPARE(ShownColour(form->LCDNumber1->Handle()), QColor(Qt::black));
    QCOMPARE(form->Button1->Caption(), QStringLiteral("START"));
    QCOMPARE(qobject_cast<QPushButton *>(form->Button1->Handle())->text(), QStringLiteral("START"));
    QVERIFY(form->ComboBox1->Enabled());
    QVERIFY(form->ComboBox1->Handle()->isEnabled());
    QVERIFY(!form->Timer1->Running());
    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("2:55"));
    QCOMPARE(form->LCDNumber1->Digits(), 4);

    // No tick follows the stop, however the clock moves.
    const int ticksAtStop = ticks.Count();
    // Each wait of 120 ms is longer than the 100 ms interval, so a timer still running would tick.
    // The clock has moved as well, so the first stray tick would show 2:45 instead of 2:55.
    for (int i = 0; i < 3; ++i) {
        clock.Advance(10);
        QTest::qWait(120);
    }
    QCOMPARE(ticks.Count(), ticksAtStop);
    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("2:55"));
    QVERIFY(!form->Timer1->Running());
}

void tst_Countdown::startAndStopBeforeFirstTick()
{
    FakeClock clock(kNow);
    MainFormFixture form;
    QVERIFY(form.Show());
    TickRecorder ticks(form.Form);

    ClickButton1(form.Form);
    // Any tick now would show 2:55.
    clock.Advance(5);
    // No wait lies between the two clicks, so the first tick has no chance to arrive.
    ClickButton1(form.Form);

    QCOMPARE(ticks.Count(), 0);
    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("3:00"));
    QCOMPARE(form->Color(), clBackground);
    QCOMPARE(form->LCDNumber1->Color(), clBlack);
    QCOMPARE(form->Button1->Caption(), QStringLiteral("START"));
    QVERIFY(form->ComboBox1->Enabled());
    QCOMPARE(KeisokuChuu, 0);
    QVERIFY(!form->Timer1->Running());

    // Long enough for three intervals; with the clock 5 seconds on, a leftover tick would change
    // 3:00 to 2:55.
    QTest::qWait(350);
    QCOMPARE(ticks.Count(), 0);
    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("3:00"));
}

void tst_Countdown::restartCountsFullPresetAgain()
{
    FakeClock clock(kNow);
    MainFormFixture form;
    QVERIFY(form.Show());
    TickRecorder ticks(form.Form);

    ClickButton1(form.Form);
    clock.Advance(30);
    QTRY_COMPARE(form->LCDNumber1->Value(), QStringLiteral("2:30"));
    ClickButton1(form.Form);

    ClickButton1(form.Form);
    // The second start takes the current second, kNow + 30, and not the old one. Elapsed time is
    // then 0 again, which is why the first tick shows 3:00 and not 2:30.
    QCOMPARE(Start, std::int32_t(kNow + 30));
    QCOMPARE(form->Color(), clBlue);
    // Serves as a count and, as the lists start at 0, as the index of the first tick after the
    // restart.
    const int ticksAtRestart = ticks.Count();
    QTRY_VERIFY(ticks.Count() > ticksAtRestart);
    // The stopped time shows in the running look until the first tick.
    QCOMPARE(ticks.Before.at(ticksAtRestart), QStringLiteral("2:30"));
    QCOMPARE(ticks.After.at(ticksAtRestart), QStringLiteral("3:00"));
}

void tst_Countdown::listLosesFocusAtStartAndDoesNotGetItBack()
{
    FakeClock clock(kNow);
    MainFormFixture form;
    QVERIFY(form.Show());
    // Focus arrives only once the window is active, so this waits; the Tab key below needs the
    // button as its starting point.
    QTRY_COMPARE(QApplication::focusWidget(), form->Button1->Handle());
    QTest::keyClick(form->Button1->Handle(), Qt::Key_Tab);
    QVERIFY(form->ComboBox1->HoldsWidget(QApplication::focusWidget()));
    QCOMPARE(form->ActiveControl(), form->ComboBox1);

    // A mouse click would give the button the focus before it reaches the
    // program; the button's own click leaves the focus where it is.
    auto *button = qobject_cast<QPushButton *>(form->Button1->Handle());
    button->click();
    QCOMPARE(KeisokuChuu, 1);
    QVERIFY(!form->ComboBox1->Enabled());
    // A disabled widget cannot keep the focus. It goes to the form's own window, and so no control
    // is the active one.
    QCOMPARE(QApplication::focusWidget(), form->Handle());
    QVERIFY(form->ActiveControl() == nullptr);

    button->click();
    QCOMPARE(KeisokuChuu, 0);
    QVERIFY(form->ComboBox1->Enabled());
    // Handles events still queued from the stop, so that a focus change on its way would be seen
    // by the checks below.
    QApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(!form->ComboBox1->HoldsWidget(focus), "the list got the focus back at STOP");
    QCOMPARE(focus, form->Handle());
}

void tst_Countdown::ticks_data()
{
    // Each row picks a duration, starts at startTime, then sets the clock to
    // startTime + elapsed[i] before each following tick and looks at what it shows.
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("startTime");
    QTest::addColumn<QList<int>>("elapsed");
    QTest::addColumn<QStringList>("shown");
    // digits is the width the preset asks for and holds for the whole row; cells is what the
    // display really uses at each step and may be larger.
    QTest::addColumn<int>("digits");
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<bool>("expires");

    // Qt Test requires a value of exactly the column's type, and time_t may be a different integer
    // type from qint64.
    const qint64 now = kNow;
    QTest::newRow("3min counting on")
        << 2 << now << QList<int>{0, 1, 2, 61} << QStringList{"3:00", "2:59", "2:58", "1:59"} << 4
        << QList<int>{4, 4, 4, 4} << false;
    QTest::newRow("1min down to its last second")
        << 0 << now << QList<int>{0, 59} << QStringList{"1:00", "0:01"} << 4 << QList<int>{4, 4} << false;
    QTest::newRow("3min used up")
        << 2 << now << QList<int>{179, 180} << QStringList{"0:01", "0:00"} << 4 << QList<int>{4, 4} << true;
    // 599 seconds left need only four characters, but the width chosen for 10:00 stays for the
    // whole countdown.
    QTest::newRow("10min passes to 9:59 in five cells")
        << 9 << now << QList<int>{0, 1} << QStringList{"10:00", "9:59"} << 5 << QList<int>{5, 5} << false;
    QTest::newRow("60min")
        << 59 << now << QList<int>{0, 1, 3599} << QStringList{"60:00", "59:59", "0:01"} << 5
        << QList<int>{5, 5, 5} << false;
    // With no entry chosen the preset is 0 seconds, so the first tick already ends the countdown.
    QTest::newRow("no current entry ends at the first tick")
        << -1 << now << QList<int>{0} << QStringList{"0:00"} << 4 << QList<int>{4} << true;
    // An elapsed time of 30 - 3600 = -3570 leaves 180 + 3570 = 3750 seconds, which is 62:30. That
    // needs five cells although Digits remains 4.
    QTest::newRow("clock set back an hour shows the time whole")
        << 2 << now << QList<int>{30, 30 - 3600, 31 - 3600} << QStringList{"2:30", "62:30", "62:29"} << 4
        << QList<int>{4, 5, 5} << false;
    QTest::newRow("clock set forward")
        << 2 << now << QList<int>{10, 170} << QStringList{"2:50", "0:10"} << 4 << QList<int>{4, 4} << false;
    // 600 seconds elapsed exceed the 180 of the preset; the display must stop at 0:00 and not go
    // negative.
    QTest::newRow("clock set forward past the end")
        << 2 << now << QList<int>{10, 600} << QStringList{"2:50", "0:00"} << 4 << QList<int>{4, 4} << true;
    // 2^31 - 1 seconds is 2038-01-19 03:14:07 UTC.
    QTest::newRow("across 2038-01-19 03:14:08 UTC")
        << 2 << qint64(2147483640) << QList<int>{0, 7, 8, 9, 68}
        << QStringList{"3:00", "2:53", "2:52", "2:51", "1:52"} << 4 << QList<int>{4, 4, 4, 4, 4} << false;
    // The start second still fits a signed 32-bit number, but the end, 2147483640 + 60, does not,
    // so the expiry itself falls beyond that limit.
    QTest::newRow("used up after 2038-01-19 03:14:08 UTC")
        << 0 << qint64(2147483640) << QList<int>{59, 60} << QStringList{"0:01", "0:00"} << 4
        << QList<int>{4, 4} << true;
}

void tst_Countdown::ticks()
{
    QFETCH(int, index);
    QFETCH(qint64, startTime);
    QFETCH(QList<int>, elapsed);
    QFETCH(QStringList, shown);
    QFETCH(int, digits);
    QFETCH(QList<int>, cells);
    QFETCH(bool, expires);
    // The loop indexes all three lists by the same step, so a row with unequal lengths must fail
    // before it.
    QCOMPARE(shown.size(), elapsed.size());
    QCOMPARE(cells.size(), elapsed.size());

    FakeClock clock(startTime);
    MainFormFixture form;
    QVERIFY(form.Show());
    // Done before the start because some rows expire, and the bells would hold up the tick for two
    // seconds.
    ChooseSilentAlarm(form.Form);
    QCOMPARE(form->RadioGroup1->ItemIndex(), 2);
    PickDuration(form.Form, index);
    QCOMPARE(form->ComboBox1->ItemIndex(), index);
    // The width follows the choice in the list at once, before the countdown starts.
    QCOMPARE(form->LCDNumber1->Digits(), digits);
    TickRecorder ticks(form.Form);

    ClickButton1(form.Form);
    QCOMPARE(Start, std::int32_t(std::uint32_t(startTime)));

    for (qsizetype i = 0; i < elapsed.size(); ++i) {
        // Counted before the clock is set, with no event handled in between, so the tick waited
        // for has read the new time. Further ticks during the wait see the same second and show
        // the same text.
        const int before = ticks.Count();
        clock.Set(startTime + elapsed[i]);
        QTRY_VERIFY2(ticks.Count() > before, qPrintable(QStringLiteral("no tick for step %1").arg(i)));
        QCOMPARE(form->LCDNumber1->Value(), shown[i]);
        QCOMPARE(form->LCDNumber1->Digits(), digits);
        QCOMPARE(form->LCDNumber1->ShownCells(), cells[i]);
        // The last step of an expiring row has left the running look already; its colours and
        // timer are checked after the loop.
        if (expires && i == elapsed.size() - 1)
            break;
        QCOMPARE(form->Color(), clBlue);
        QCOMPARE(form->LCDNumber1->Color(), clGreen);
        QVERIFY(form->Timer1->Running());
    }

    if (expires) {
        QCOMPARE(form->Color(), clRed);
        QCOMPARE(form->LCDNumber1->Color(), clTeal);
        QCOMPARE(KeisokuChuu, 0);
        QVERIFY(!form->Timer1->Running());
    } else {
        QCOMPARE(KeisokuChuu, 1);
    }
}

void tst_Countdown::tickSpacing()
{
    FakeClock clock(kNow);
    MainFormFixture form;
    QVERIFY(form.Show());
    QVERIFY(!form->Timer1->Running());
    TickRecorder ticks(form.Form);

    const qint64 clickedAt = ticks.Clock.nsecsElapsed();
    ClickButton1(form.Form);
    // The clock moves on between ticks, as it does while a countdown runs.
    while (ticks.Count() < 8) {
        const int seen = ticks.Count();
        QTRY_VERIFY(ticks.Count() > seen);
        // Moves only after a tick was seen, about one second per tick, so the 180 seconds are far
        // from used up and no expiry cuts the series short.
        clock.Advance(1);
    }
    ClickButton1(form.Form);
    QVERIFY(!form->Timer1->Running());

    QList<qint64> starts = ticks.At;
    // Puts the click at index 0, so that starts[i] is tick number i and the first gap is measured
    // from the click.
    starts.prepend(clickedAt);
    for (qsizetype i = 1; i < starts.size(); ++i) {
        const qint64 gap = starts[i] - starts[i - 1];
        QVERIFY2(gap >= kIntervalNs,
                 qPrintable(QStringLiteral("tick %1 came %2 ms after the one before").arg(i).arg(gap / 1e6)));
    }
}

// Widgets need a QApplication, which this main creates before it runs the tests.
QTEST_MAIN(tst_Countdown)
#include "tst_countdown.moc"
