#include "FakeClock.h"
#include "Looks.h"
#include "MainFormFixture.h"
#include "SoundAlarm.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// The items of the alarm choice, in the order of the window description.
enum AlarmKind { Wav = 0, Bells = 1, NoSound = 2 };

// What a person sees of the form, in one line, so that one comparison shows
// every difference at once: the colours as the widgets paint them, the text
// and the cells of the display, the button's text, the list's state, and the
// countdown state behind them.
QString StateOf(TForm1 *Form)
{
    const QString window = Form->ClientArea()->palette().color(QPalette::Window).name();
    const QString display = Form->LCDNumber1->Handle()->palette().color(QPalette::Window).name();
    const QString caption = static_cast<QPushButton *>(Form->Button1->Handle())->text();
    const bool timerOn = Form->Timer1->Enabled();
    const QString timer = timerOn == Form->Timer1->Running()
                              ? QString(timerOn ? "on" : "off")
                              : QString("Enabled %1 but Running %2").arg(timerOn).arg(Form->Timer1->Running());
    return QString("look %1/%2, \"%3\" in %4 cells (Digits %5), %6, list %7, KeisokuChuu %8, timer %9")
        .arg(window, display, Form->LCDNumber1->Value())
        .arg(Form->LCDNumber1->ShownCells())
        .arg(Form->LCDNumber1->Digits())
        .arg(caption, Form->ComboBox1->Handle()->isEnabled() ? "enabled" : "disabled")
        .arg(KeisokuChuu)
        .arg(timer);
}

QString State(const QString &Window, const QString &Display, const QString &Value, int Cells,
              const QString &Caption, bool ListEnabled, int Keisoku, bool TimerOn)
{
    return QString("look %1/%2, \"%3\" in %4 cells (Digits %4), %5, list %6, KeisokuChuu %7, timer %8")
        .arg(Window, Display, Value)
        .arg(Cells)
        .arg(Caption, ListEnabled ? "enabled" : "disabled")
        .arg(Keisoku)
        .arg(TimerOn ? "on" : "off");
}

QString ExpiredState(int Cells)
{
    return State(kRed, kTeal, "0:00", Cells, "START", true, 0, false);
}

// A press and a release of the left button at Point of Widget, posted: they
// wait in the queue until the next processing of events.
void PostClick(QWidget *Widget, QPoint Point)
{
    const QPointF local(Point);
    const QPointF global(Widget->mapToGlobal(Point));
    QCoreApplication::postEvent(Widget, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(Widget, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

void PostButtonClick(TForm1 *Form)
{
    QWidget *button = Form->Button1->Handle();
    PostClick(button, button->rect().center());
}

// On the radio button's indicator: the label of an item may be narrower than the button.
void PostAlarmChoice(TForm1 *Form, int Kind)
{
    QRadioButton *radio = Form->RadioGroup1->Button(Kind);
    const int indicator = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio);
    PostClick(radio, QPoint(indicator / 2 + 1, radio->height() / 2));
}

// The arguments of every player the fake aplay recorded in Directory, decoded.
QList<QStringList> PlayersIn(const QString &Directory)
{
    QList<QStringList> players;
    // Hidden files are the fake's half-written records.
    for (const QString &name : QDir(Directory).entryList(QDir::Files, QDir::Name)) {
        QFile record(Directory + "/" + name);
        if (!record.open(QIODevice::ReadOnly))
            continue;
        QStringList arguments;
        for (const QByteArray &line : record.readAll().split('\n')) {
            if (line.startsWith("arg "))
                arguments.append(QString::fromLocal8Bit(QByteArray::fromHex(line.mid(4))));
        }
        players.append(arguments);
    }
    return players;
}

// Points standard output and standard error at a file while it lives, so that
// neither is a terminal, and keeps what is written to them.
class OutputCaptured
{
public:
    OutputCaptured()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        FSavedOut = dup(STDOUT_FILENO);
        FSavedErr = dup(STDERR_FILENO);
        const QByteArray path = FDirectory.filePath("output").toLocal8Bit();
        const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        FCaptured = dup2(fd, STDOUT_FILENO) >= 0 && dup2(fd, STDERR_FILENO) >= 0;
        close(fd);
    }
    ~OutputCaptured() { Restore(); }
    OutputCaptured(const OutputCaptured &) = delete;
    OutputCaptured &operator=(const OutputCaptured &) = delete;

    bool Ready() const { return FCaptured; }

    // Gives the streams back and returns what was written to them.
    QByteArray Written()
    {
        Restore();
        QFile file(FDirectory.filePath("output"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(output file missing)");
    }

private:
    void Restore()
    {
        if (FSavedOut < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        // A failure here cannot be reported: these streams carry the report.
        (void)dup2(FSavedOut, STDOUT_FILENO);
        (void)dup2(FSavedErr, STDERR_FILENO);
        close(FSavedOut);
        close(FSavedErr);
        FSavedOut = FSavedErr = -1;
    }

    QTemporaryDir FDirectory;
    int FSavedOut = -1;
    int FSavedErr = -1;
    bool FCaptured = false;
};

} // namespace

class tst_Expiry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void endState_data();
    void endState();
    void queuedClicks_data();
    void queuedClicks();
    void queuedAlarmChoice_data();
    void queuedAlarmChoice();
    void wavStartsOnePlayerOnTheSoundFile();
    void bellsTakeTwoSecondsAndWriteNothingOffTerminal();
    void noSoundStartsNothing();

private:
    // A countdown of the starting preset (3 minutes) begun with a click, the
    // clock standing at its start second, with the alarm kind Kind.
    [[nodiscard]] bool StartCountdown(MainFormFixture &Form, int Kind);
    // Waits until every player started by now has been recorded, and returns
    // how many there are. A player of the test's own is started and waited
    // for first, so that "none" is not read before a late one could appear;
    // it is not counted.
    int PlayersStarted();

    std::unique_ptr<QTemporaryDir> FPlayerLog;
};

void tst_Expiry::initTestCase()
{
    // No real player runs in this suite: the fake comes first on PATH.
    QVERIFY2(QFileInfo(FAKE_APLAY_DIR "/aplay").isExecutable(), FAKE_APLAY_DIR "/aplay");
    qputenv("PATH", QByteArray(FAKE_APLAY_DIR ":") + qgetenv("PATH"));
}

void tst_Expiry::init()
{
    QTest::failOnWarning(QRegularExpression(".*"));
    FPlayerLog = std::make_unique<QTemporaryDir>();
    QVERIFY(FPlayerLog->isValid());
    qputenv("FAKE_APLAY_LOG", FPlayerLog->path().toLocal8Bit());
}

void tst_Expiry::cleanup()
{
    FPlayerLog.reset();
}

bool tst_Expiry::StartCountdown(MainFormFixture &Form, int Kind)
{
    if (!Form.Show())
        return false;
    Form->RadioGroup1->SetItemIndex(Kind);
    QTest::mouseClick(Form->Button1->Handle(), Qt::LeftButton);
    return KeisokuChuu == 1;
}

int tst_Expiry::PlayersStarted()
{
    const QString log = FPlayerLog->path();
    const qsizetype before = PlayersIn(log).size();
    SoundAlarm(Wav);
    if (!QTest::qWaitFor([&] { return PlayersIn(log).size() > before; }, 10000))
        return -1;
    QTest::qWait(300);
    return int(PlayersIn(log).size()) - 1;
}

void tst_Expiry::endState_data()
{
    QTest::addColumn<int>("preset");    // the list's index; 2 ("3min") is the starting one
    QTest::addColumn<int>("clockMoved"); // seconds from the start to the tick that ends it
    QTest::addColumn<int>("cells");

    QTest::newRow("3min, at its very end") << 2 << 180 << 4;
    QTest::newRow("12min picked, at its very end") << 11 << 720 << 5;
    QTest::newRow("3min, clock moved on a day") << 2 << 86400 << 4;
    QTest::newRow("12min picked, clock moved on a day") << 11 << 86400 << 5;
}

// The timer itself ends the countdown here, as in the running program.
void tst_Expiry::endState()
{
    QFETCH(int, preset);
    QFETCH(int, clockMoved);
    QFETCH(int, cells);

    FakeClock clock;
    MainFormFixture form;
    QVERIFY(form.Show());
    // Picked with the arrow keys on the closed list, one change per entry passed.
    auto *list = static_cast<QComboBox *>(form->ComboBox1->Handle());
    for (int index = form->ComboBox1->ItemIndex(); index < preset; ++index)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(form->ComboBox1->ItemIndex(), preset);
    QCOMPARE(form->LCDNumber1->ShownCells(), cells);

    QVERIFY(StartCountdown(form, NoSound));
    QTRY_COMPARE(form->LCDNumber1->Value(), QString("%1:00").arg(preset + 1));
    clock.Advance(clockMoved);
    QTRY_COMPARE(KeisokuChuu, 0);
    QCOMPARE(StateOf(form.Form), ExpiredState(cells));

    // With the clock put back inside the countdown, any further tick would
    // show a remaining time again.
    clock.Advance(-clockMoved + 10);
    QTest::qWait(350);
    QCOMPARE(StateOf(form.Form), ExpiredState(cells));
}

void tst_Expiry::queuedClicks_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("outcome");

    const QString idle = IdleWindow();
    QTest::newRow("one click: the countdown stops")
        << 1 << State(idle, kBlack, "0:00", 4, "START", true, 0, false);
    QTest::newRow("two clicks: a new countdown runs")
        << 2 << State(kBlue, kGreen, "0:00", 4, "STOP", false, 1, true);
}

void tst_Expiry::queuedClicks()
{
    QFETCH(int, clicks);
    QFETCH(QString, outcome);

    FakeClock clock;
    MainFormFixture form;
    QVERIFY(StartCountdown(form, Wav));
    clock.Advance(180);
    for (int i = 0; i < clicks; ++i)
        PostButtonClick(form.Form);
    form->Timer1->Timer();

    QCOMPARE(StateOf(form.Form), outcome);
    QCOMPARE(PlayersStarted(), 1);

    if (clicks == 2) {
        // The new countdown counts from the second click, and goes on.
        QCOMPARE(Start, std::int32_t(clock.Now()));
        clock.Advance(5);
        form->Timer1->Timer();
        QCOMPARE(StateOf(form.Form), State(kBlue, kGreen, "2:55", 4, "STOP", false, 1, true));
    }
}

void tst_Expiry::queuedAlarmChoice_data()
{
    QTest::addColumn<int>("chosenBefore");
    QTest::addColumn<int>("chosenQueued");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("leastMilliseconds");

    QTest::newRow("no sound, then wav") << int(NoSound) << int(Wav) << 1 << 0;
    QTest::newRow("wav, then no sound") << int(Wav) << int(NoSound) << 0 << 0;
    QTest::newRow("no sound, then bells") << int(NoSound) << int(Bells) << 0 << 2000;
}

void tst_Expiry::queuedAlarmChoice()
{
    QFETCH(int, chosenBefore);
    QFETCH(int, chosenQueued);
    QFETCH(int, players);
    QFETCH(int, leastMilliseconds);

    FakeClock clock;
    MainFormFixture form;
    QVERIFY(StartCountdown(form, chosenBefore));
    clock.Advance(180);
    PostAlarmChoice(form.Form, chosenQueued);
    OutputCaptured output;
    QVERIFY(output.Ready());
    QElapsedTimer took;
    took.start();
    form->Timer1->Timer();
    const qint64 milliseconds = took.elapsed();
    output.Written();

    QCOMPARE(form->RadioGroup1->ItemIndex(), chosenQueued);
    QCOMPARE(StateOf(form.Form), ExpiredState(4));
    QCOMPARE(PlayersStarted(), players);
    QVERIFY2(milliseconds >= leastMilliseconds, qPrintable(QString("the expiry took %1 ms").arg(milliseconds)));
}

void tst_Expiry::wavStartsOnePlayerOnTheSoundFile()
{
    FakeClock clock;
    MainFormFixture form;
    QVERIFY(StartCountdown(form, Wav));
    clock.Advance(180);
    form->Timer1->Timer();
    QCOMPARE(StateOf(form.Form), ExpiredState(4));

    QTRY_COMPARE(PlayersIn(FPlayerLog->path()).size(), 1);
    // Time for a second player, should one be on its way.
    QTest::qWait(300);
    const QList<QStringList> players = PlayersIn(FPlayerLog->path());
    QCOMPARE(players.size(), 1);
    const QString soundFile = QFileInfo("/proc/self/exe").canonicalPath() + "/mezamasi.wav";
    QCOMPARE(players.first(), QStringList{soundFile});
}

void tst_Expiry::bellsTakeTwoSecondsAndWriteNothingOffTerminal()
{
    FakeClock clock;
    MainFormFixture form;
    QVERIFY(StartCountdown(form, Bells));
    clock.Advance(180);
    OutputCaptured output;
    QVERIFY(output.Ready());
    QElapsedTimer took;
    took.start();
    form->Timer1->Timer();
    const qint64 milliseconds = took.elapsed();
    const QByteArray written = output.Written();

    // Four pauses of 500 ms between the five bells.
    QVERIFY2(milliseconds >= 2000, qPrintable(QString("the expiry took %1 ms").arg(milliseconds)));
    QVERIFY2(written.isEmpty(), qPrintable(QString("written: %1").arg(QString::fromLatin1(written.toHex()))));
    QCOMPARE(StateOf(form.Form), ExpiredState(4));
    QCOMPARE(PlayersStarted(), 0);
}

void tst_Expiry::noSoundStartsNothing()
{
    FakeClock clock;
    MainFormFixture form;
    QVERIFY(StartCountdown(form, NoSound));
    clock.Advance(180);
    OutputCaptured output;
    QVERIFY(output.Ready());
    QElapsedTimer took;
    took.start();
    form->Timer1->Timer();
    const qint64 milliseconds = took.elapsed();
    const QByteArray written = output.Written();

    QCOMPARE(StateOf(form.Form), ExpiredState(4));
    QVERIFY2(written.isEmpty(), qPrintable(QString("written: %1").arg(QString::fromLatin1(written.toHex()))));
    // Far below the bells' two seconds; no tighter, the machine may be loaded.
    QVERIFY2(milliseconds < 1500, qPrintable(QString("the expiry took %1 ms").arg(milliseconds)));
    QCOMPARE(PlayersStarted(), 0);
}

QTEST_MAIN(tst_Expiry)
#include "tst_expiry.moc"
