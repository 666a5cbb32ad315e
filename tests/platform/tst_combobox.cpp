/*
 * Tests an editable drop-down list through real key and mouse events, checking its text, its index
 * and the OnChange calls it gives. BoxChange logs each call in file-level lists; a test remembers
 * the log before its step and compares what was added. User input has to give one entry for each
 * change of the text, while changes made by code, input to a disabled list and destruction have to
 * give none. The log starts empty in each test because init clears it.
 */
#include "Platform.h"
#include "WidgetProbes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// Every OnChange of the list, as "<text>@<index>" at the moment it ran. Kept
// outside the form, so that a call into a form being destroyed is seen too.
static QStringList gChanges;
static QList<QObject *> gSenders;

// An editable list of "1min" to "15min" (see TComboForm.form).
class TComboForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TComboBox *Box MEMBER Box)
    Q_PROPERTY(TButton *Other MEMBER Other)
public:
    TComboBox *Box;
    TButton *Other;

    explicit TComboForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}

public slots:
    void BoxChange(TObject *Sender)
    {
        gSenders.append(Sender);
        gChanges.append(QStringLiteral("%1@%2").arg(Box->Text()).arg(Box->ItemIndex()));
    }
};

namespace {

// An unchecked cast: it holds only as long as the handle of a TComboBox is a QComboBox.
QComboBox *QtBox(TComboBox *Box)
{
    return static_cast<QComboBox *>(Box->Handle());
}

// Reads the entries from the Qt widget and not from Items(), so that a difference between the two
// can show.
QStringList Entries(TComboBox *Box)
{
    QStringList entries;
    for (int i = 0; i < QtBox(Box)->count(); ++i)
        entries.append(QtBox(Box)->itemText(i));
    return entries;
}

// The entry at index i is i + 1 minutes, so "5min" is at index 4. It must match the list in the
// form's description.
QStringList Durations()
{
    QStringList durations;
    for (int i = 1; i <= 15; ++i)
        durations.append(QStringLiteral("%1min").arg(i));
    return durations;
}

// Opens the drop-down part with a click on its arrow, as a user does.
bool OpenPopup(TComboBox *Box)
{
    // What the offscreen platform says of every popup.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    // Both messages must be announced before the click, and once for each opening: an unannounced
    // warning fails the test, and so does an announced one that never comes.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
    QWidget *box = Box->Handle();
    // Aims 8 pixels inside the right edge, at half height, where the arrow is; a click on the edit
    // part would not open the list.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
    return QTest::qWaitFor([&] { return QtBox(Box)->view()->isVisible(); });
}

// The form shown and active, the list focused and emptied by code.
bool ReadyToType(MadeForm<TComboForm> &Form)
{
    if (!ShowActive(Form.Form))
        return false;
    Form->SetActiveControl(Form->Box);
    // This must not reach OnChange, as the typing tests expect an empty log when they begin.
    Form->Box->SetText(QString());
    return QTest::qWaitFor([&] { return Form->Box->HoldsWidget(QApplication::focusWidget()); });
}

} // namespace

class tst_ComboBox : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void pickFromList_data();
    void pickFromList();
    void typing_data();
    void typing();
    void enterKeepsTheEntries_data();
    void enterKeepsTheEntries();
    void itemIndexNamesTheShownEntry_data();
    void itemIndexNamesTheShownEntry();
    void codeGivesNoChange();
    void disabledTakesNoInput();
    void destroyingGivesNoChange_data();
    void destroyingGivesNoChange();
};

void tst_ComboBox::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    gChanges.clear();
    gSenders.clear();
}

void tst_ComboBox::pickFromList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("by keys") << QString() << 4 << false << QStringList{"5min@4"};
    QTest::newRow("the first entry by keys") << QString() << 0 << false << QStringList{"1min@0"};
    QTest::newRow("by mouse, below the visible part") << QString() << 11 << true << QStringList{"12min@11"};
    // The form starts on "3min" at index 2, so picking index 2 again changes nothing and the log
    // stays empty.
    QTest::newRow("the entry already shown") << QString() << 2 << false << QStringList();
    // Typing "3x" leaves the list without a current entry, so picking "3min" is a change even
    // though it was the entry shown at first.
    QTest::newRow("the entry last picked, after typing a text that names none")
        << "3x" << 2 << false << QStringList{"3min@2"};
}

void tst_ComboBox::pickFromList()
{
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(bool, byMouse);
    QFETCH(QStringList, changes);

    MadeForm<TComboForm> form; // on "3min"
    QVERIFY(ShowActive(form.Form));
    TComboBox *box = form->Box;
    if (!typed.isEmpty()) {
        box->SetText(QString());
        QTest::keyClicks(box->Handle(), typed);
        QCOMPARE(box->Text(), typed);
    }
    // Typing has already logged changes of its own; only those after this point belong to the
    // pick.
    const QStringList before = gChanges;

    QVERIFY(OpenPopup(box));
    QAbstractItemView *view = QtBox(box)->view();
    if (byMouse) {
        const QModelIndex entry = view->model()->index(index, 0);
        // An entry outside the visible part has no place in the viewport to click on, so it is
        // scrolled into view before its rectangle is asked for.
        view->scrollTo(entry);
        // The popup passes over a release that comes within a double-click of its opening.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    } else {
        // Home starts the count at entry 0, wherever the popup opened. Index 4 then takes four
        // Downs and ends on "5min".
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }
    QTRY_VERIFY(!view->isVisible());

    QCOMPARE(gChanges.mid(before.size()), changes);
    QCOMPARE(box->Text(), Durations().at(index));
    QCOMPARE(box->ItemIndex(), index);
    QCOMPARE(Entries(box), Durations());
    for (QObject *sender : gSenders)
        QCOMPARE(sender, box);
}

void tst_ComboBox::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    QTest::newRow("one digit, completed inline") << "1" << QStringList{"1min@0"} << "1min" << 0;
    // The key 1 completes to "1min", the first entry that starts with it, with "min" selected. The
    // key 2 replaces that selection, giving "12", which completes to "12min" at index 11. Each key
    // thus logs one change.
    QTest::newRow("two digits, completed to 12min") << "12" << QStringList{"1min@0", "12min@11"} << "12min" << 11;
    QTest::newRow("a text that names no entry") << "1x" << QStringList{"1min@0", "1x@-1"} << "1x" << -1;
    // The backspace deletes only the selected "min", leaving "12", which names no entry.
    QTest::newRow("the completion taken back") << "12\b" << QStringList{"1min@0", "12min@11", "12@-1"} << "12" << -1;
    // The key 4 already completes to "4min"; the other three keys type over the completion with
    // the same letters, so no further change is logged.
    QTest::newRow("a whole entry") << "4min" << QStringList{"4min@3"} << "4min" << 3;
}

void tst_ComboBox::typing()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, changes);
    QFETCH(QString, text);
    QFETCH(int, index);

    MadeForm<TComboForm> form;
    QVERIFY(ReadyToType(form));
    QVERIFY2(gChanges.isEmpty(), qPrintable(gChanges.join(' ')));

    QTest::keyClicks(form->Box->Handle(), keys);
    QCOMPARE(gChanges, changes);
    QCOMPARE(form->Box->Text(), text);
    QCOMPARE(form->Box->ItemIndex(), index);
}

void tst_ComboBox::enterKeepsTheEntries_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("a text that names no entry") << "7x" << "7x" << -1;
    QTest::newRow("an inline completion") << "12" << "12min" << 11;
    // Enter replaces the typed text by the entry's own spelling.
    QTest::newRow("an entry in other case") << "4MIN" << "4min" << 3;
}

void tst_ComboBox::enterKeepsTheEntries()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, index);

    MadeForm<TComboForm> form;
    QVERIFY(ReadyToType(form));
    QTest::keyClicks(form->Box->Handle(), keys);
    // Separates the changes made by typing from those made by Enter. For "12" the log already ends
    // in "12min@11", so Enter may add nothing; where Enter alters the text, exactly one more
    // change is expected.
    const QStringList typed = gChanges;

    // By default an editable QComboBox adds an unknown text such as "7x" as a new entry on Enter.
    // The 15 entries must stay as they were, both in the widget and in Items().
    QTest::keyClick(form->Box->Handle(), Qt::Key_Return);
    QCOMPARE(Entries(form->Box), Durations());
    QCOMPARE(form->Box->Items()->Strings(), Durations());
    QCOMPARE(form->Box->Text(), text);
    QCOMPARE(form->Box->ItemIndex(), index);
    // Only a change of the text is a change.
    if (!typed.isEmpty() && typed.last() == QStringLiteral("%1@%2").arg(text).arg(index))
        QCOMPARE(gChanges, typed);
    else
        QCOMPARE(gChanges, typed + QStringList{QStringLiteral("%1@%2").arg(text).arg(index)});
}

void tst_ComboBox::itemIndexNamesTheShownEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("an entry") << "7min" << 6;
    QTest::newRow("the last entry") << "15min" << 14;
    // Text set by code is compared exactly: other case, a trailing blank or a mere beginning gives
    // -1. Nothing is completed or corrected as it is for typed text.
    QTest::newRow("an entry in other case") << "7MIN" << -1;
    QTest::newRow("an entry with a trailing blank") << "7min " << -1;
    QTest::newRow("the start of an entry") << "7" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_ComboBox::itemIndexNamesTheShownEntry()
{
    QFETCH(QString, text);
    QFETCH(int, index);

    MadeForm<TComboForm> form;
    form->Box->SetText(text);
    QCOMPARE(form->Box->Text(), text);
    QCOMPARE(form->Box->ItemIndex(), index);
}

void tst_ComboBox::codeGivesNoChange()
{
    MadeForm<TComboForm> form;
    QVERIFY(ShowActive(form.Form));
    TComboBox *box = form->Box;

    box->SetItemIndex(5);
    QCOMPARE(box->Text(), QStringLiteral("6min"));
    box->SetText("8min");
    QCOMPARE(box->ItemIndex(), 7);
    box->SetText("zz");
    QCOMPARE(box->ItemIndex(), -1);
    // Picks an entry first, so that the -1 that follows has a text to clear.
    box->SetItemIndex(9);
    box->SetItemIndex(-1);
    QCOMPARE(box->Text(), QString());
    // Far beyond the last index, 14, this has to end as no selection.
    box->SetItemIndex(99);
    QCOMPARE(box->ItemIndex(), -1);
    box->SetText("2min");
    // The text stays while the list under it is exchanged. "2min" moves from index 1 to 0, and the
    // index must follow without an OnChange.
    box->Items()->SetStrings({"2min", "4min"});
    QCOMPARE(box->Text(), QStringLiteral("2min"));
    QCOMPARE(box->ItemIndex(), 0);
    // Gives a change that was only queued the chance to arrive before the log is checked.
    QCoreApplication::processEvents();
    QVERIFY2(gChanges.isEmpty(), qPrintable(gChanges.join(' ')));

    // OnChange is still bound: the next typed key gives one.
    QTest::keyClicks(box->Handle(), "x");
    QCOMPARE(gChanges.size(), 1);
}

void tst_ComboBox::disabledTakesNoInput()
{
    MadeForm<TComboForm> form; // on "3min"
    QVERIFY(ShowActive(form.Form));
    TComboBox *box = form->Box;
    box->SetEnabled(false);

    QTest::keyClicks(box->Handle(), "9x\b");
    QTest::keyClick(box->Handle(), Qt::Key_Down);
    QTest::keyClick(box->Handle(), Qt::Key_Return);
    // A disabled widget accepts no click; Qt Test says so for each press and release.
    for (int i = 0; i < 2; ++i) {
        QTest::ignoreMessage(QtWarningMsg, "Mouse event \"MousePress\" not accepted by receiving widget");
        QTest::ignoreMessage(QtWarningMsg, "Mouse event \"MouseRelease\" not accepted by receiving widget");
    }
    QTest::mouseClick(box->Handle(), Qt::LeftButton, {}, QPoint(box->Handle()->width() - 8, box->Handle()->height() / 2));
    // The edit part is a widget of its own, so it is tried directly as well as through the list.
    QTest::mouseClick(QtBox(box)->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(QtBox(box)->lineEdit(), "5");
    QCoreApplication::processEvents();

    QVERIFY(!QtBox(box)->view()->isVisible());
    QCOMPARE(box->Text(), QStringLiteral("3min"));
    QCOMPARE(box->ItemIndex(), 2);
    QVERIFY2(gChanges.isEmpty(), qPrintable(gChanges.join(' ')));

    // Enabled again, it takes input as before.
    box->SetEnabled(true);
    form->SetActiveControl(box);
    // One step down from "3min" at index 2, which the ignored input must have left in place.
    QTest::keyClick(box->Handle(), Qt::Key_Down);
    QCOMPARE(gChanges, QStringList{"4min@3"});
}

void tst_ComboBox::destroyingGivesNoChange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("popupOpen");
    QTest::addColumn<bool>("wholeForm");
    // Qt matches a text in other case to its entry when the edit part loses the focus.
    QTest::newRow("the form, the list holding a text in other case") << "3MIN" << false << true;
    QTest::newRow("the list alone, holding a text in other case") << "3MIN" << false << false;
    // Here the drop-down part is still open when its owner goes, so closing it must not pick or
    // report anything.
    QTest::newRow("the form, the drop-down part open") << "1" << true << true;
    QTest::newRow("the list alone, the drop-down part open") << "1" << true << false;
}

void tst_ComboBox::destroyingGivesNoChange()
{
    QFETCH(QString, typed);
    QFETCH(bool, popupOpen);
    QFETCH(bool, wholeForm);

    // Held by pointer so that the form can be destroyed in the middle of the test and the log
    // examined afterwards.
    auto form = std::make_unique<MadeForm<TComboForm>>();
    QVERIFY(ReadyToType(*form));
    QTest::keyClicks((*form)->Box->Handle(), typed);
    if (popupOpen)
        QVERIFY(OpenPopup((*form)->Box));
    const QStringList before = gChanges;

    // When only the list is deleted, the form lives on until the end of the test and must then be
    // destroyed without it.
    if (wholeForm)
        form.reset();
    else
        delete (*form)->Box;
    // A call queued during the destruction would arrive here and show up in the log.
    QCoreApplication::processEvents();
    QCOMPARE(gChanges, before);
}

QTEST_MAIN(tst_ComboBox)
#include "tst_combobox.moc"
