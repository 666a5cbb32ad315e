/*
 * Checks the timer form as it stands after construction and just after it is shown: starting
 * values, list entries, silence of the handlers, tab order, scaling and colours. Each test builds
 * a MainFormFixture of its own and often reads a value twice, from the form's control and from the
 * Qt widget behind it, so that the two cannot drift apart. The geometry tests work out expected
 * sizes from the measured window font with MulDiv, and a second test pins the plain stored numbers
 * when the font has the reference size. Tests that depend on time put a FakeClock in place before
 * the form is built.
 */
#include "FakeClock.h"
#include "Looks.h"
#include "MainFormFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLCDNumber>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Runs of this suite are registered under several screens and fonts. A run
// may name what it was registered for, so that a setting that did not take
// effect fails instead of passing as one more run at the defaults:
//   PLOXA_TEST_DPI=<n>           the logical DPI the run must see
//   PLOXA_TEST_REFERENCE_FONT=1  the window font must measure 15 x 7 at 96 DPI

namespace {

// The window description's reference: the stored sizes are right for this.
constexpr int kReferenceDpi = 96;
constexpr int kReferenceTextHeight = 15;
constexpr int kReferenceTextWidth = 7;
// Pixel height of the window font at 96 DPI. Other screens scale it by DPI: at 120 DPI, 13 * 120 /
// 96 = 16.25 gives 16.
constexpr int kStoredFontHeight = 13;

// Number * Numerator / Denominator, rounded half away from zero (Denominator > 0).
int MulDiv(int Number, int Numerator, int Denominator)
{
    // The product is formed in 64 bits because two ints multiplied can overflow an int.
    const qint64 product = qint64(Number) * Numerator;
    // Integer division drops the fraction towards zero, so half a denominator with the product's
    // sign is added first. Doubling both sides keeps that half whole for odd denominators. 13 *
    // 144 / 96 is 19.5: (3744 + 96) / 192 = 20, and with -13 the result is -20.
    const qint64 half = product >= 0 ? Denominator : -Denominator;
    return int((2 * product + half) / (2 * qint64(Denominator)));
}

// Counts Timer1's ticks while the form's own handler goes on running them.
class TickCounter
{
public:
    // The bound handler is saved in the initializer list, before the body replaces it. The new
    // handler captures this, so the counter must stay at one address and must not be copied while
    // it is installed.
    explicit TickCounter(TTimer *Timer) : FTimer(Timer), FBound(Timer->OnTimer())
    {
        Timer->SetOnTimer([this](TObject *Sender) {
            ++Count;
            // A timer without a handler is still counted; there is just nothing to pass the tick
            // on to.
            if (FBound)
                FBound(Sender);
        });
    }
    // Puts the saved handler back, since the installed one points into this object. The timer must
    // still exist here, which holds when the counter is declared after the form: locals are
    // destroyed in reverse order.
    ~TickCounter() { FTimer->SetOnTimer(FBound); }

    int Count = 0;

private:
    TTimer *FTimer;
    TNotifyEvent FBound;
};

// Gives a rectangle as position and size for failure messages, such as "12,40 101x31".
QString Describe(const QRect &Rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(Rect.x()).arg(Rect.y()).arg(Rect.width()).arg(Rect.height());
}

// Where Control sits in the window, in window coordinates, as one sees it.
QRect PlaceInWindow(TForm *Form, TControl *Control)
{
    // mapTo adds up the offsets of all parents in between, where geometry() would give the place
    // in the direct parent only. The form's own widget must be an ancestor of the control's
    // widget.
    QWidget *widget = Control->Handle();
    return QRect(widget->mapTo(Form->Handle(), QPoint(0, 0)), widget->size());
}

} // namespace

// Qt Test runs initTestCase once and init before each test function and data row. A slot ending in
// _data fills the table for the slot of the same name, which reads its row with QFETCH, so the
// column names must match.
class tst_Window : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void startingValues();
    void durationEntries_data();
    void durationEntries();
    void alarmItems_data();
    void alarmItems();
    void constructionRunsNoHandler();
    void noTickBeforeFirstStart();
    void focusAndTabOrder_data();
    void focusAndTabOrder();
    void scaledToScreenAndFont();
    void referenceMetricsKeepStoredGeometry();
    void displayKeepsItsColour_data();
    void displayKeepsItsColour();
};

void tst_Window::initTestCase()
{
    // A stray alarm would start the player: let it be the silent stand-in.
    qputenv("PATH", QByteArray(FAKE_APLAY_DIR) + ':' + qgetenv("PATH"));

    // Without the variable any DPI is accepted. With it, a mismatch fails here, and Qt Test then
    // runs none of the test functions. A value that is not a number reads as 0 and so cannot
    // match.
    if (qEnvironmentVariableIsSet("PLOXA_TEST_DPI")) {
        QWidget probe;
        QCOMPARE(probe.logicalDpiY(), qEnvironmentVariableIntValue("PLOXA_TEST_DPI"));
    }
}

void tst_Window::init()
{
    // The pattern matches every message, so a single Qt warning fails the test. Qt Test drops the
    // setting after each test function, which is why it is made here and not in initTestCase.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_Window::startingValues()
{
    // Declared before the form, so it is there while the form is built and is destroyed after it.
    FakeClock clock;
    MainFormFixture form;

    // Hidden until Application->Run shows it.
    QVERIFY(!form->Visible());

    QCOMPARE(form->Caption(), QStringLiteral("Ploxa Timer"));
    QCOMPARE(form->Handle()->windowTitle(), QStringLiteral("Ploxa Timer"));
    QVERIFY(form->Enabled());

    // The idle look.
    QCOMPARE(form->Color(), clBackground);
    QCOMPARE(form->LCDNumber1->Color(), clBlack);
    // With ParentColor on, the display would take the window's colour; displayKeepsItsColour
    // relies on it being off.
    QVERIFY(!form->LCDNumber1->ParentColor());
    QCOMPARE(ShownColour(form->Handle()), IdleWindowColour());
    QCOMPARE(ShownColour(form->LCDNumber1->Handle()), QColor(Qt::black));

    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("3:00"));
    QCOMPARE(form->LCDNumber1->Digits(), 4);
    QCOMPARE(form->LCDNumber1->ShownCells(), 4);

    auto *box = qobject_cast<QComboBox *>(form->ComboBox1->Handle());
    // The cast gives null if the control is backed by another kind of widget; the check ends the
    // test before the pointer is used.
    QVERIFY(box);
    // Indexes count from 0, so index 2 is the three-minute entry and agrees with the "3:00" on the
    // display.
    QCOMPARE(form->ComboBox1->ItemIndex(), 2);
    QCOMPARE(form->ComboBox1->Text(), QStringLiteral("3min"));
    QCOMPARE(box->currentText(), QStringLiteral("3min"));
    QVERIFY(form->ComboBox1->Enabled());
    QVERIFY(box->isEnabled());
    QVERIFY(box->isEditable());

    auto *button = qobject_cast<QPushButton *>(form->Button1->Handle());
    QVERIFY(button);
    QCOMPARE(form->Button1->Caption(), QStringLiteral("START"));
    QCOMPARE(button->text(), QStringLiteral("START"));

    auto *group = qobject_cast<QGroupBox *>(form->RadioGroup1->Handle());
    QVERIFY(group);
    QVERIFY(form->RadioGroup1->Caption().isEmpty());
    QVERIFY2(group->title().isEmpty(), qPrintable(group->title()));
    QCOMPARE(form->RadioGroup1->ItemIndex(), 0);
    QVERIFY(form->RadioGroup1->Button(0)->isChecked());
    QVERIFY(!form->RadioGroup1->Button(1)->isChecked());
    QVERIFY(!form->RadioGroup1->Button(2)->isChecked());

    QVERIFY(!form->Timer1->Enabled());
    QVERIFY(!form->Timer1->Running());
    QCOMPARE(form->Timer1->Interval(), 100);

    // These two are not members of the form, so a new form alone does not show that they are at
    // their idle values. KeisokuChuu is 1 while a countdown runs.
    QCOMPARE(KeisokuChuu, 0);
    QCOMPARE(Start, 0);

    QCOMPARE(form->Button1->TabOrder(), 1);
    QCOMPARE(form->ComboBox1->TabOrder(), 2);
    QCOMPARE(form->RadioGroup1->TabOrder(), 3);
    // Keeps the display out of the Tab chain, which focusAndTabOrder walks.
    QCOMPARE(form->LCDNumber1->Handle()->focusPolicy(), Qt::NoFocus);

    // One column, in index order: laid out once the window is shown.
    QVERIFY(form.Show());
    // Starts at 1 because each button is compared with the one before it: 0 with 1, then 1 with 2.
    for (int i = 1; i < 3; ++i) {
        const QRect above = form->RadioGroup1->Button(i - 1)->geometry();
        const QRect below = form->RadioGroup1->Button(i)->geometry();
        QVERIFY2(below.x() == above.x() && below.top() >= above.bottom(),
                 qPrintable(QStringLiteral("item %1 at %2, item %3 at %4")
                                .arg(i - 1).arg(Describe(above)).arg(i).arg(Describe(below))));
    }
}

void tst_Window::durationEntries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("entry");
    QTest::newRow("the first") << 0 << "1min";
    QTest::newRow("the starting one") << 2 << "3min";
    QTest::newRow("the first with two digits") << 9 << "10min";
    QTest::newRow("the last") << 59 << "60min";
}

void tst_Window::durationEntries()
{
    QFETCH(int, index);
    QFETCH(QString, entry);
    MainFormFixture form;
    auto *box = qobject_cast<QComboBox *>(form->ComboBox1->Handle());

    // First the count, or a list with one entry too many would pass unnoticed.
    QCOMPARE(form->ComboBox1->Items()->Count(), 60);
    QCOMPARE(box->count(), 60);
    // Index 60 is one past the last entry, for which Qt returns an empty string.
    QCOMPARE(box->itemText(60), QString());

    // The control's own list and the widget's list are read separately, as either could be wrong
    // alone.
    QCOMPARE((*form->ComboBox1->Items())[index], entry);
    QCOMPARE(box->itemText(index), entry);
}

void tst_Window::alarmItems_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("length");
    // The length is the word plus 16 trailing spaces: 3 + 16 = 19 here, then 4 + 16 = 20 and 8 +
    // 16 = 24.
    QTest::newRow("sound file") << 0 << "wav" << 19;
    QTest::newRow("bells") << 1 << "beep" << 20;
    QTest::newRow("silent") << 2 << "no sound" << 24;
}

void tst_Window::alarmItems()
{
    QFETCH(int, index);
    QFETCH(QString, word);
    QFETCH(int, length);
    MainFormFixture form;

    QCOMPARE(form->RadioGroup1->Items()->Count(), 3);
    // The items are 0 to 2, so asking for a fourth button must give null.
    QVERIFY(form->RadioGroup1->Button(3) == nullptr);

    const QString item = (*form->RadioGroup1->Items())[index];
    // The size is compared first because missing trailing spaces are hard to see in a message that
    // prints both texts, while 18 against 19 is plain.
    QCOMPARE(item.size(), length);
    QCOMPARE(item, word + QString(16, QLatin1Char(' ')));
    QCOMPARE(form->RadioGroup1->Button(index)->text(), item);
}

void tst_Window::constructionRunsNoHandler()
{
    // A click handler run while building would record this second as the
    // start; a tick would find a countdown from second 0 long over.
    FakeClock clock(1700000000);
    MainFormFixture form;

    QCOMPARE(Start, 0);
    QCOMPARE(KeisokuChuu, 0);
    QCOMPARE(form->Button1->Caption(), QStringLiteral("START"));
    QCOMPARE(form->Color(), clBackground);
    QCOMPARE(form->LCDNumber1->Color(), clBlack);
    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("3:00"));
    QCOMPARE(form->LCDNumber1->Digits(), 4);
    QVERIFY(!form->Timer1->Running());

    // Nothing left queued by the construction fires later either.
    auto *box = qobject_cast<QComboBox *>(form->ComboBox1->Handle());
    // The spies are attached after construction, so they count only what arrives late, while the
    // event loop runs below.
    QSignalSpy textSpy(box, &QComboBox::editTextChanged);
    QSignalSpy indexSpy(box, &QComboBox::currentIndexChanged);
    QSignalSpy clickSpy(qobject_cast<QPushButton *>(form->Button1->Handle()), &QAbstractButton::clicked);
    QSignalSpy firstItemSpy(form->RadioGroup1->Button(0), &QAbstractButton::toggled);
    TickCounter ticks(form->Timer1);
    // Long enough to deliver queued events, but shorter than the timer's 100 ms interval. A timer
    // left running is caught by the Running() check above and by noTickBeforeFirstStart.
    QTest::qWait(50);
    QCOMPARE(textSpy.count(), 0);
    QCOMPARE(indexSpy.count(), 0);
    QCOMPARE(clickSpy.count(), 0);
    QCOMPARE(firstItemSpy.count(), 0);
    QCOMPARE(ticks.Count, 0);
    QCOMPARE(Start, 0);
    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("3:00"));
}

void tst_Window::noTickBeforeFirstStart()
{
    FakeClock clock(1700000000);
    MainFormFixture form;
    QVERIFY(form.Show());
    TickCounter ticks(form->Timer1);

    // Several intervals with the event loop running, the clock moving on.
    for (int i = 0; i < 4; ++i) {
        // Four waits of 100 ms against a 100 ms interval give a running timer several chances to
        // tick.
        QTest::qWait(100);
        clock.Advance(1);
    }

    QCOMPARE(ticks.Count, 0);
    QVERIFY(!form->Timer1->Running());
    QCOMPARE(form->LCDNumber1->Value(), QStringLiteral("3:00"));
    QCOMPARE(form->Color(), clBackground);
    QCOMPARE(form->LCDNumber1->Color(), clBlack);
    QCOMPARE(KeisokuChuu, 0);
}

void tst_Window::focusAndTabOrder_data()
{
    QTest::addColumn<int>("chosenAlarm");
    // A radio group is a single Tab stop at its checked button, so the first and the last item are
    // both tried.
    QTest::newRow("first alarm item chosen") << 0;
    QTest::newRow("last alarm item chosen") << 2;
}

void tst_Window::focusAndTabOrder()
{
    QFETCH(int, chosenAlarm);
    MainFormFixture form;
    form->RadioGroup1->SetItemIndex(chosenAlarm);
    QVERIFY(form.Show());

    // The window gets the focus from the platform some time after it is shown, so this polls
    // instead of comparing once.
    QTRY_COMPARE(QApplication::focusWidget(), form->Button1->Handle());
    QCOMPARE(form->ActiveControl(), form->Button1);

    struct Stop {
        const char *Name;
        TControl *Control;
        QWidget *Widget; // the widget expected to hold the focus
    };
    // The focus starts on Button1, so the walk begins with the list and the third Tab must wrap
    // round to the button. The list names no exact widget, since HoldsWidget is enough to place
    // the focus inside it.
    const Stop stops[] = {
        {"ComboBox1", form->ComboBox1, nullptr},
        {"RadioGroup1", form->RadioGroup1, form->RadioGroup1->Button(chosenAlarm)},
        {"Button1", form->Button1, form->Button1->Handle()},
    };
    for (const Stop &stop : stops) {
        QWidget *from = QApplication::focusWidget();
        QVERIFY(from);
        // The key goes to the widget that has the focus now, so each step continues from where the
        // last one ended.
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        const QString where = focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ')
                                          + focus->objectName()
                                    : QStringLiteral("nothing");
        QVERIFY2(stop.Control->HoldsWidget(focus),
                 qPrintable(QStringLiteral("Tab should reach %1, the focus is on %2").arg(stop.Name, where)));
        if (stop.Widget)
            QVERIFY2(focus == stop.Widget, qPrintable(QStringLiteral("the focus is on %1").arg(where)));
        QCOMPARE(form->ActiveControl(), stop.Control);
        QVERIFY(!form->LCDNumber1->HoldsWidget(focus));
    }
}

void tst_Window::scaledToScreenAndFont()
{
    MainFormFixture form;

    const int dpi = form->Handle()->logicalDpiY();
    const int fontHeight = dpi != kReferenceDpi ? MulDiv(kStoredFontHeight, dpi, kReferenceDpi) : kStoredFontHeight;
    QCOMPARE(form->Font()->Height(), fontHeight);
    const QFont windowFont = form->Handle()->font();
    // pixelSize() is -1 for a font set in points, so this also requires that the height was set in
    // pixels.
    QCOMPARE(windowFont.pixelSize(), fontHeight);
    QCOMPARE(windowFont.family(), QStringLiteral("Helvetica"));
    // The controls use the window's font.
    QCOMPARE(form->Button1->Handle()->font().pixelSize(), fontHeight);
    QCOMPARE(form->ComboBox1->Handle()->font().pixelSize(), fontHeight);
    QCOMPARE(form->RadioGroup1->Handle()->font().pixelSize(), fontHeight);

    const QFontMetrics metrics(windowFont);
    const int textHeight = metrics.height();
    const int textWidth = metrics.averageCharWidth();
    qInfo("logical DPI %d, font %s %d px measures %d high, %d wide on average", dpi,
          qPrintable(QFontInfo(windowFont).family()), fontHeight, textHeight, textWidth);

    // One differing measure is enough to scale both axes; the axis that agrees is multiplied by
    // 7/7 or 15/15 and stays as it is. For a font 18 high and 8 wide, the width 275 * 8 / 7 =
    // 314.29 becomes 314 and the height 112 * 18 / 15 = 134.4 becomes 134.
    const bool scaled = textHeight != kReferenceTextHeight || textWidth != kReferenceTextWidth;
    const auto x = [&](int Stored) { return scaled ? MulDiv(Stored, textWidth, kReferenceTextWidth) : Stored; };
    const auto y = [&](int Stored) { return scaled ? MulDiv(Stored, textHeight, kReferenceTextHeight) : Stored; };

    // The window's place on the screen stays; its client size follows the font.
    QCOMPARE(form->Left(), 192);
    QCOMPARE(form->Top(), 132);
    QCOMPARE(form->Width(), x(275));
    QCOMPARE(form->Height(), y(112));
    QCOMPARE(form->Handle()->size(), QSize(x(275), y(112)));
    // The ranges reach to the far edges of the controls: 132 + 113 = 245 is the right edge of
    // RadioGroup1, and 8 + 93 = 101 its bottom.
    QCOMPARE(form->HorzScrollBar()->Range(), x(245));
    QCOMPARE(form->VertScrollBar()->Range(), y(101));

    // The list is the exception to the scaling: its height comes from its own font plus 8 pixels,
    // not from a stored height.
    const int listHeight = QFontMetrics(form->ComboBox1->Handle()->font()).height() + 8;
    struct Expected {
        const char *Name;
        TControl *Control;
        QRect Bounds;
    };
    // Position and size are rounded one by one. With text 8 wide, the display's left edge 12
    // becomes 14 (13.71) and its width 101 becomes 115 (115.43).
    const Expected controls[] = {
        {"LCDNumber1", form->LCDNumber1, QRect(x(12), y(40), x(101), y(31))},
        {"ComboBox1", form->ComboBox1, QRect(x(12), y(12), x(101), listHeight)},
        {"Button1", form->Button1, QRect(x(20), y(76), x(85), y(25))},
        {"RadioGroup1", form->RadioGroup1, QRect(x(132), y(8), x(113), y(93))},
    };

    QVERIFY(form.Show());
    for (const Expected &expected : controls) {
        TControl *control = expected.Control;
        const QRect stored(control->Left(), control->Top(), control->Width(), control->Height());
        const QRect shown = PlaceInWindow(form.Form, control);
        // The bounds the control reports and the place of its widget must both match, so a control
        // that stores the right numbers without moving its widget fails.
        QVERIFY2(stored == expected.Bounds && shown == expected.Bounds,
                 qPrintable(QStringLiteral("%1: expected %2, holds %3, shown at %4")
                                .arg(expected.Name, Describe(expected.Bounds), Describe(stored), Describe(shown))));
    }
}

void tst_Window::referenceMetricsKeepStoredGeometry()
{
    MainFormFixture form;
    const int dpi = form->Handle()->logicalDpiY();
    const QFontMetrics metrics(form->Handle()->font());
    const bool reference = dpi == kReferenceDpi && metrics.height() == kReferenceTextHeight
                           && metrics.averageCharWidth() == kReferenceTextWidth;
    // At other metrics the test is skipped, unless the run was registered for the reference font.
    // QVERIFY2 leaves the function when it fails, so such a run ends as a failure and does not
    // reach the skip.
    if (!reference) {
        const QString measured = QStringLiteral("%1 DPI, text %2 x %3")
                                     .arg(dpi).arg(metrics.height()).arg(metrics.averageCharWidth());
        QVERIFY2(!qEnvironmentVariableIsSet("PLOXA_TEST_REFERENCE_FONT"),
                 qPrintable(QStringLiteral("this run should have the reference metrics, has ") + measured));
        QSKIP(qPrintable(QStringLiteral("not at the reference metrics: ") + measured));
    }

    QCOMPARE(form->Font()->Height(), kStoredFontHeight);
    // Plain numbers on purpose: they do not pass through MulDiv, so a mistake in that helper
    // cannot hide here.
    QCOMPARE(form->Handle()->size(), QSize(275, 112));
    QCOMPARE(form->HorzScrollBar()->Range(), 245);
    QCOMPARE(form->VertScrollBar()->Range(), 101);
    QVERIFY(form.Show());
    QCOMPARE(PlaceInWindow(form.Form, form->LCDNumber1), QRect(12, 40, 101, 31));
    QCOMPARE(PlaceInWindow(form.Form, form->Button1), QRect(20, 76, 85, 25));
    QCOMPARE(PlaceInWindow(form.Form, form->RadioGroup1), QRect(132, 8, 113, 93));
    // The list keeps its place and width; its height is its font's.
    const QRect list = PlaceInWindow(form.Form, form->ComboBox1);
    QCOMPARE(list.topLeft(), QPoint(12, 12));
    QCOMPARE(list.width(), 101);
    QCOMPARE(list.height(), QFontMetrics(form->ComboBox1->Handle()->font()).height() + 8);
}

void tst_Window::displayKeepsItsColour_data()
{
    QTest::addColumn<TColor>("windowColour");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("running window") << clBlue << QColor(0, 0, 255);
    QTest::newRow("expired window") << clRed << QColor(255, 0, 0);
}

void tst_Window::displayKeepsItsColour()
{
    QFETCH(TColor, windowColour);
    QFETCH(QColor, shown);
    MainFormFixture form;

    // Sets the colour directly, without a countdown, so that nothing else touches the display's
    // colour between the change and the checks.
    form->SetColor(windowColour);

    // The window did change, so the display had a colour to follow.
    QCOMPARE(ShownColour(form->Handle()), shown);
    QCOMPARE(form->LCDNumber1->Color(), clBlack);
    QVERIFY(!form->LCDNumber1->ParentColor());
    QCOMPARE(ShownColour(form->LCDNumber1->Handle()), QColor(Qt::black));
}

// Supplies main(), which creates the application object and runs the slots. The moc include after
// it is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Window)
#include "tst_window.moc"
