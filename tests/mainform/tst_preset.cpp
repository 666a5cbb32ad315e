#include "FakeClock.h"
#include "Looks.h"
#include "MainFormFixture.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

QComboBox *ListOf(TForm1 *Form)
{
    return static_cast<QComboBox *>(Form->ComboBox1->Handle());
}

// The window's and the display's colours as their widgets hold them.
QString LookOf(TForm1 *Form)
{
    return Form->Handle()->palette().color(QPalette::Window).name() + "/"
           + Form->LCDNumber1->Handle()->palette().color(QPalette::Window).name();
}

QString Look(const QString &Window, const QString &Display)
{
    return Window + "/" + Display;
}

// What a person sees of the form, in one line: the colours as the client area
// and the display paint them, the display's text and cells, the button's text,
// the list's state, and the countdown state behind them.
QString StateOf(TForm1 *Form)
{
    const QString window = Form->ClientArea()->palette().color(QPalette::Window).name();
    const QString display = Form->LCDNumber1->Handle()->palette().color(QPalette::Window).name();
    const QString caption = static_cast<QPushButton *>(Form->Button1->Handle())->text();
    return QString("look %1/%2, \"%3\" in %4 cells (Digits %5), %6, list %7, KeisokuChuu %8")
        .arg(window, display, Form->LCDNumber1->Value())
        .arg(Form->LCDNumber1->ShownCells())
        .arg(Form->LCDNumber1->Digits())
        .arg(caption, Form->ComboBox1->Handle()->isEnabled() ? "enabled" : "disabled")
        .arg(KeisokuChuu);
}

QString State(const QString &Look, const QString &Value, int Cells, const QString &Caption, bool ListEnabled,
              int Keisoku)
{
    return QString("look %1, \"%2\" in %3 cells (Digits %3), %4, list %5, KeisokuChuu %6")
        .arg(Look, Value)
        .arg(Cells)
        .arg(Caption, ListEnabled ? "enabled" : "disabled")
        .arg(Keisoku);
}

QString IdleState(const QString &Value, int Cells)
{
    return State(Look(IdleWindow(), kBlack), Value, Cells, "START", true, 0);
}

// The full length of the entry at Index as the display shows a preset, and
// the cells that text takes.
QString PresetText(int Index)
{
    return QString("%1:00").arg(Index + 1);
}

int PresetCells(int Index)
{
    return Index + 1 >= 10 ? 5 : 4;
}

// Picks the entry at Index as a person does with the keyboard: opens the
// drop-down part, goes to the top, down to the entry, and takes it with Enter.
[[nodiscard]] bool PickFromPopup(TForm1 *Form, int Index)
{
    QComboBox *list = ListOf(Form);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    if (!QTest::qWaitFor([list] { return list->view()->isVisible(); }))
        return false;
    QAbstractItemView *view = list->view();
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < Index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    return QTest::qWaitFor([list] { return !list->view()->isVisible(); }) && Form->ComboBox1->ItemIndex() == Index;
}

// Records the looks the form passes through: window and display colour at
// every change of either widget's palette, a look repeated in a row once.
class LookRecorder : public QObject
{
public:
    explicit LookRecorder(TForm1 *Form) : FForm(Form)
    {
        FLooks.append(LookOf(Form));
        Form->Handle()->installEventFilter(this);
        Form->LCDNumber1->Handle()->installEventFilter(this);
    }
    ~LookRecorder() override
    {
        FForm->Handle()->removeEventFilter(this);
        FForm->LCDNumber1->Handle()->removeEventFilter(this);
    }

    QStringList Looks() const { return FLooks; }

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::PaletteChange) {
            const QString look = LookOf(FForm);
            if (look != FLooks.last())
                FLooks.append(look);
        }
        return false;
    }

private:
    TForm1 *FForm;
    QStringList FLooks;
};

} // namespace

class tst_Preset : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void presetShownAfterExpiry_data();
    void presetShownAfterExpiry();
    void everyEntryShowsItsFullLength();
    void fromTwelveToTwoMinutes();
    void changeAfterStopShowsTheFullLength();
    void changeWhileRunningChangesNothing_data();
    void changeWhileRunningChangesNothing();
    void typing_data();
    void typing();
    void countdownKeepsThePresetsCells_data();
    void countdownKeepsThePresetsCells();

private:
    // Shows the form with the silent alarm: the preset is the subject here.
    [[nodiscard]] bool Show(MainFormFixture &Form);
};

void tst_Preset::init()
{
    // The offscreen platform cannot raise or grab for the drop-down part and
    // says so each time it opens; every other warning fails the test.
    QTest::failOnWarning(QRegularExpression("^(?!This plugin does not support (raise|grabbing the keyboard)).*"));
}

bool tst_Preset::Show(MainFormFixture &Form)
{
    if (!Form.Show())
        return false;
    Form->RadioGroup1->SetItemIndex(2);
    return true;
}

void tst_Preset::presetShownAfterExpiry_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cells");

    QTest::newRow("no entry named") << -1 << "0:00" << 4;
    QTest::newRow("1min, the first") << 0 << "1:00" << 4;
    QTest::newRow("9min, the last in four cells") << 8 << "9:00" << 4;
    QTest::newRow("10min, the first in five cells") << 9 << "10:00" << 5;
    QTest::newRow("60min, the last") << 59 << "60:00" << 5;
}

void tst_Preset::presetShownAfterExpiry()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, cells);

    FakeClock clock;
    MainFormFixture form;
    QVERIFY(Show(form));
    QTest::mouseClick(form->Button1->Handle(), Qt::LeftButton);
    clock.Advance(180);
    form->Timer1->Timer();
    QCOMPARE(StateOf(form.Form), State(Look(kRed, kTeal), "0:00", 4, "START", true, 0));

    LookRecorder recorder(form.Form);
    if (index >= 0) {
        QVERIFY(PickFromPopup(form.Form, index));
    } else {
        // Emptying the text names no entry.
        QComboBox *list = ListOf(form.Form);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(list->currentText(), QString());
    }
    QCOMPARE(form->ComboBox1->ItemIndex(), index);
    QCOMPARE(StateOf(form.Form), IdleState(text, cells));
    // The window's colour changes first, then the display's.
    QCOMPARE(recorder.Looks(), QStringList({Look(kRed, kTeal), Look(IdleWindow(), kTeal), Look(IdleWindow(), kBlack)}));
}

// Down on the closed list takes the next entry, one change for each.
void tst_Preset::everyEntryShowsItsFullLength()
{
    MainFormFixture form;
    QVERIFY(Show(form));
    QVERIFY(PickFromPopup(form.Form, 0));
    QComboBox *list = ListOf(form.Form);
    for (int index = 0;; ++index) {
        QCOMPARE(form->ComboBox1->ItemIndex(), index);
        QCOMPARE(StateOf(form.Form), IdleState(PresetText(index), PresetCells(index)));
        QVERIFY2(form->LCDNumber1->Value().endsWith(":00"), qPrintable(form->LCDNumber1->Value()));
        if (index == 59)
            break;
        QTest::keyClick(list, Qt::Key_Down);
    }
}

void tst_Preset::fromTwelveToTwoMinutes()
{
    MainFormFixture form;
    QVERIFY(Show(form));
    QVERIFY(PickFromPopup(form.Form, 11));
    QCOMPARE(StateOf(form.Form), IdleState("12:00", 5));
    QVERIFY(PickFromPopup(form.Form, 1));
    QCOMPARE(StateOf(form.Form), IdleState("2:00", 4));
}

void tst_Preset::changeAfterStopShowsTheFullLength()
{
    FakeClock clock;
    MainFormFixture form;
    QVERIFY(Show(form));
    QTest::mouseClick(form->Button1->Handle(), Qt::LeftButton);
    clock.Advance(25);
    form->Timer1->Timer();
    QTest::mouseClick(form->Button1->Handle(), Qt::LeftButton);
    QCOMPARE(StateOf(form.Form), IdleState("2:35", 4));

    QVERIFY(PickFromPopup(form.Form, 4));
    QCOMPARE(StateOf(form.Form), IdleState("5:00", 4));

    // The next countdown counts the new preset from its full length.
    clock.Advance(7);
    QTest::mouseClick(form->Button1->Handle(), Qt::LeftButton);
    form->Timer1->Timer();
    QCOMPARE(StateOf(form.Form), State(Look(kBlue, kGreen), "5:00", 4, "STOP", false, 1));
}

void tst_Preset::changeWhileRunningChangesNothing_data()
{
    QTest::addColumn<bool>("throughTheList");

    QTest::newRow("the list's change event") << true;
    QTest::newRow("the handler called") << false;
}

void tst_Preset::changeWhileRunningChangesNothing()
{
    QFETCH(bool, throughTheList);

    FakeClock clock;
    MainFormFixture form;
    QVERIFY(Show(form));
    QVERIFY(PickFromPopup(form.Form, 11));
    QTest::mouseClick(form->Button1->Handle(), Qt::LeftButton);
    clock.Advance(200);
    form->Timer1->Timer();
    const QString running = State(Look(kBlue, kGreen), "8:40", 5, "STOP", false, 1);
    QCOMPARE(StateOf(form.Form), running);

    LookRecorder recorder(form.Form);
    if (throughTheList)
        form->ComboBox1->Change();
    else
        form->ComboBox1Change(form->ComboBox1);
    QCOMPARE(StateOf(form.Form), running);
    QCOMPARE(recorder.Looks(), QStringList{Look(kBlue, kGreen)});
}

void tst_Preset::typing_data()
{
    QTest::addColumn<QString>("typed"); // into the list, its text selected first
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<int>("index");   // what the list reports for the text
    QTest::addColumn<int>("counted"); // what it reports once the click on START has taken the focus

    QTest::newRow("an entry's text typed") << "45min" << "" << false << 44 << 44;
    QTest::newRow("an entry's text typed, then Enter") << "7min" << "" << true << 6 << 6;
    QTest::newRow("a text naming no entry") << "3minutes" << "" << false << -1 << -1;
    QTest::newRow("a text naming no entry, then Enter") << "abc" << "" << true << -1 << -1;
    // Qt's list matches a text without regard to case when its edit part
    // loses the focus, and then shows the entry's own text.
    QTest::newRow("an entry's text in capitals") << "3MIN" << "" << false << -1 << 2;
    QTest::newRow("an entry's text in capitals, then Enter") << "3MIN" << "" << true << 2 << 2;
    // Completed inline to "12min".
    QTest::newRow("the leading number alone") << "12" << "" << false << 11 << 11;
    QTest::newRow("10,000 characters pasted") << "" << QString(10000, QLatin1Char('9')) << false << -1 << -1;
    QTest::newRow("10,000 characters pasted, then Enter") << "" << QString(10000, QLatin1Char('x')) << true << -1 << -1;
}

// Whatever the text, the display shows the preset of the index the list
// reports, and the next countdown counts that same index.
void tst_Preset::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(bool, enter);
    QFETCH(int, index);
    QFETCH(int, counted);

    FakeClock clock;
    MainFormFixture form;
    QVERIFY(Show(form));
    QComboBox *list = ListOf(form.Form);
    form->SetActiveControl(form->ComboBox1);
    QTRY_VERIFY(list->hasFocus());

    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    if (!typed.isEmpty())
        QTest::keyClicks(list, typed);
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(list->currentText().size(), pasted.size());
    }
    if (enter)
        QTest::keyClick(list, Qt::Key_Return);

    QCOMPARE(form->ComboBox1->Items()->Count(), 60);
    QCOMPARE(list->count(), 60);
    const int reported = form->ComboBox1->ItemIndex();
    QVERIFY2(reported == index, qPrintable(QString("the list reports %1 for the text \"%2\"")
                                               .arg(reported)
                                               .arg(list->currentText().left(40))));
    QCOMPARE(StateOf(form.Form), IdleState(index >= 0 ? PresetText(index) : "0:00", PresetCells(index)));

    QTest::mouseClick(form->Button1->Handle(), Qt::LeftButton);
    QCOMPARE(form->ComboBox1->ItemIndex(), counted);
    if (counted >= 0)
        QCOMPARE(list->currentText(), QString("%1min").arg(counted + 1));
    form->Timer1->Timer();
    if (counted >= 0) {
        QCOMPARE(StateOf(form.Form),
                 State(Look(kBlue, kGreen), PresetText(counted), PresetCells(counted), "STOP", false, 1));
    } else {
        // A length of 0: the first tick ends the countdown.
        QCOMPARE(StateOf(form.Form), State(Look(kRed, kTeal), "0:00", 4, "START", true, 0));
    }
}

void tst_Preset::countdownKeepsThePresetsCells_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("cells");

    QTest::newRow("9min, in four cells") << 8 << 4;
    QTest::newRow("10min, in five cells") << 9 << 5;
    QTest::newRow("60min, in five cells") << 59 << 5;
}

// Every remaining time of the countdown, below ten minutes too, and its final
// "0:00" keep the cells of the preset shown at the start.
void tst_Preset::countdownKeepsThePresetsCells()
{
    QFETCH(int, index);
    QFETCH(int, cells);

    FakeClock clock;
    MainFormFixture form;
    QVERIFY(Show(form));
    QVERIFY(PickFromPopup(form.Form, index));
    QTest::mouseClick(form->Button1->Handle(), Qt::LeftButton);
    const int length = (index + 1) * 60;
    for (int elapsed = 0; elapsed < length; ++elapsed) {
        const int remaining = length - elapsed;
        const QString text = QString("%1:%2").arg(remaining / 60).arg(remaining % 60, 2, 10, QLatin1Char('0'));
        form->Timer1->Timer();
        QCOMPARE(StateOf(form.Form), State(Look(kBlue, kGreen), text, cells, "STOP", false, 1));
        clock.Advance(1);
    }
    form->Timer1->Timer();
    QCOMPARE(StateOf(form.Form), State(Look(kRed, kTeal), "0:00", cells, "START", true, 0));
}

QTEST_MAIN(tst_Preset)
#include "tst_preset.moc"
