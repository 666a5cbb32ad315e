/*
 * Drives a form's controls through Qt Test and checks that their setters, captions, colours,
 * focus, tab order, radio groups and number displays show in the real widgets. A test builds its
 * own form, mostly by MadeForm, changes it by setters or simulated keys and clicks, and compares
 * the getters with what Qt itself holds: the focus widget, accessible names, events or grabbed
 * pixels. Where a _data slot exists, it fills the table whose rows the slot of the same name then
 * runs through. Tests that need the keyboard focus show the window with ShowActive first, because
 * a hidden window takes no focus.
 */
#include "Platform.h"
#include "WidgetProbes.h"

#include <QAccessible>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest>
#include <functional>

// Two buttons, a list, a radio group and two displays (see TControlsForm.form).
class TControlsForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TButton *First MEMBER First)
    Q_PROPERTY(TComboBox *Box MEMBER Box)
    Q_PROPERTY(TRadioGroup *Group MEMBER Group)
    Q_PROPERTY(TButton *Last MEMBER Last)
    Q_PROPERTY(TLCDNumber *Own MEMBER Own)
    Q_PROPERTY(TLCDNumber *Follower MEMBER Follower)
public:
    // None of the pointers has an initialiser here. One would run after the TForm constructor and
    // overwrite whatever had been stored through the properties during it.
    TButton *First;
    TComboBox *Box;
    TRadioGroup *Group;
    TButton *Last;
    TLCDNumber *Own;
    TLCDNumber *Follower;

    // The class hands over its own staticMetaObject because a call of metaObject() inside the
    // TForm constructor would still answer for TForm, without the properties declared here.
    explicit TControlsForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

// Buttons A to D whose tab positions the description gives out of order.
class TTabOrderForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TButton *A MEMBER A)
    Q_PROPERTY(TButton *B MEMBER B)
    Q_PROPERTY(TButton *C MEMBER C)
    Q_PROPERTY(TButton *D MEMBER D)
public:
    TButton *A;
    TButton *B;
    TButton *C;
    TButton *D;

    explicit TTabOrderForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

using FormAction = std::function<void(TControlsForm *)>;
// Test data travels in QVariant, so addColumn and QFETCH need the type declared to Qt's meta-type
// system, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FormAction)

namespace {

// Qt takes mnemonic marks out of the accessible name of a button or group box, so the name tells
// which ampersands the user sees, where text() would give the raw string with its escapes. A
// widget without an interface gives a marker text, which fails the comparison instead of
// dereferencing null.
QString AccessibleName(QWidget *Widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(Widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(not accessible)");
}

QString ActiveName(TForm *Form)
{
    TControl *active = Form->ActiveControl();
    return active ? active->Name() : QStringLiteral("(none)");
}

// The names of the controls that take the focus, starting at Start and
// pressing Tab Presses times: the first name comes again at the end of a
// closed cycle.
QStringList TabCycle(TForm *Form, TControl *Start, int Presses)
{
    // The form must already be shown and active, or there is no focus widget to receive the key
    // presses below.
    Form->SetActiveControl(Start);
    QStringList names{ActiveName(Form)};
    for (int i = 0; i < Presses; ++i) {
        // The focus widget is asked for again on each round because the previous Tab has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names.append(ActiveName(Form));
    }
    return names;
}

// Gives the form's own tab list, which also holds controls that take no focus. That is why it can
// differ from what TabCycle finds with real key presses.
QStringList TabListNames(TForm *Form)
{
    QStringList names;
    for (TControl *control : Form->TabList())
        names.append(control->Name());
    return names;
}

// What the window shows at Point of its client area.
QColor ShownColour(TForm *Form, QPoint Point)
{
    QCoreApplication::processEvents();
    return Form->Handle()->grab().toImage().pixelColor(Point);
}

// Left and Top count from the parent, so the result fits ShownColour only for a control placed
// directly on the form. A control at 10, 60 sized 120 by 40 gives 10 + 60 = 70 and 60 + 20 = 80.
QPoint Centre(TControl *Control)
{
    return QPoint(Control->Left() + Control->Width() / 2, Control->Top() + Control->Height() / 2);
}

QString Colours(QColor Shown, QColor Expected)
{
    return QStringLiteral("shown %1, expected %2").arg(Shown.name(), Expected.name());
}

// Every display made here has the same size, 120 by 40, because two images from Looks can be equal
// only if their sizes are. The callers place them 50 apart, which leaves a gap of 10.
TLCDNumber *MakeDisplay(TForm *Form, int Top, int Digits, const QString &Value)
{
    auto *lcd = new TLCDNumber(Form);
    lcd->SetParent(Form);
    lcd->SetBounds(10, Top, 120, 40);
    lcd->SetDigits(Digits);
    lcd->SetValue(Value);
    return lcd;
}

// A radio button takes clicks on its indicator and label only, at its left.
void ClickItem(TRadioGroup *Group, int Index)
{
    QRadioButton *button = Group->Button(Index);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QImage Looks(TLCDNumber *Lcd)
{
    QCoreApplication::processEvents();
    return Lcd->Handle()->grab().toImage();
}

} // namespace

// Qt Test runs the private slots in this order and calls init before each test function, and
// before each row of a table. No form is shared between tests.
class tst_Controls : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void setterGivenTheCurrentValue_data();
    void setterGivenTheCurrentValue();
    void captionsShowAmpersandAsWritten();

    void colourShown_data();
    void colourShown();
    void backgroundIsThePalettesActiveWindowColour();
    void parentColour();

    void disablingMovesFocus_data();
    void disablingMovesFocus();
    void disablingActiveControlOfInactiveWindow();

    void tabOrderMoves_data();
    void tabOrderMoves();
    void tabOrderFromDescription();
    void radioGroupIsOneTabStop();

    void radioGroupLayout();
    void radioGroupItemIndex_data();
    void radioGroupItemIndex();
    void radioGroupFollowsClick();

    void displayShowsLongTextWhole();
    void displayDigitsShowTextAgain_data();
    void displayDigitsShowTextAgain();
};

void tst_Controls::init()
{
    // Makes any Qt warning fail the test. The setting lasts only for the test function that runs
    // next, which is why it is made here and not once for the whole class.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_Controls::setterGivenTheCurrentValue_data()
{
    QTest::addColumn<FormAction>("change");
    QTest::addColumn<FormAction>("again");

    QTest::newRow("button Enabled false")
        << FormAction([](TControlsForm *f) { f->Last->SetEnabled(false); })
        << FormAction([](TControlsForm *f) { f->Last->SetEnabled(false); });
    // The button starts enabled, so enabling alone would be no change; it goes off and on first to
    // give the events that the test asks of change.
    QTest::newRow("button Enabled true")
        << FormAction([](TControlsForm *f) { f->Last->SetEnabled(false); f->Last->SetEnabled(true); })
        << FormAction([](TControlsForm *f) { f->Last->SetEnabled(true); });
    QTest::newRow("form Enabled true")
        << FormAction([](TControlsForm *f) { f->SetEnabled(false); f->SetEnabled(true); })
        << FormAction([](TControlsForm *f) { f->SetEnabled(true); });
    QTest::newRow("display Color")
        << FormAction([](TControlsForm *f) { f->Own->SetColor(clRed); })
        << FormAction([](TControlsForm *f) { f->Own->SetColor(clRed); });
    // Follower has no colour of its own and shows clBlue through the form. Setting that same
    // colour on it must leave its looks alone; parentColour checks that it goes on following.
    QTest::newRow("display Color that it follows from the form")
        << FormAction([](TControlsForm *f) { f->SetColor(clBlue); })
        << FormAction([](TControlsForm *f) { f->Follower->SetColor(clBlue); });
    QTest::newRow("form Color")
        << FormAction([](TControlsForm *f) { f->SetColor(clTeal); })
        << FormAction([](TControlsForm *f) { f->SetColor(clTeal); });
    QTest::newRow("button Caption")
        << FormAction([](TControlsForm *f) { f->Last->SetCaption("STOP"); })
        << FormAction([](TControlsForm *f) { f->Last->SetCaption("STOP"); });
    // A Qt button needs "Save && Quit" to show one ampersand. Comparing the new caption with that
    // escaped text would see a difference each time and repaint.
    QTest::newRow("button Caption with an ampersand")
        << FormAction([](TControlsForm *f) { f->Last->SetCaption("Save & Quit"); })
        << FormAction([](TControlsForm *f) { f->Last->SetCaption("Save & Quit"); });
    QTest::newRow("form Caption")
        << FormAction([](TControlsForm *f) { f->SetCaption("Another title"); })
        << FormAction([](TControlsForm *f) { f->SetCaption("Another title"); });
    QTest::newRow("display Digits")
        << FormAction([](TControlsForm *f) { f->Own->SetValue("1:00"); f->Own->SetDigits(6); })
        << FormAction([](TControlsForm *f) { f->Own->SetDigits(6); });
    QTest::newRow("display Digits at the default")
        << FormAction([](TControlsForm *f) { f->Own->SetValue("1:00"); })
        << FormAction([](TControlsForm *f) { f->Own->SetDigits(4); });
    QTest::newRow("radio group ItemIndex")
        << FormAction([](TControlsForm *f) { f->Group->SetItemIndex(2); })
        << FormAction([](TControlsForm *f) { f->Group->SetItemIndex(2); });
    QTest::newRow("radio group ItemIndex none")
        << FormAction([](TControlsForm *f) { f->Group->SetItemIndex(-1); })
        << FormAction([](TControlsForm *f) { f->Group->SetItemIndex(-1); });
    // With three items the highest index is 2, so 7 becomes 2, which is already checked. The limit
    // must come before the comparison with the current index, or 7 would count as new.
    QTest::newRow("radio group ItemIndex beyond the items, limited to the checked one")
        << FormAction([](TControlsForm *f) { f->Group->SetItemIndex(2); })
        << FormAction([](TControlsForm *f) { f->Group->SetItemIndex(7); });
    QTest::newRow("list ItemIndex")
        << FormAction([](TControlsForm *f) { f->Box->SetItemIndex(2); })
        << FormAction([](TControlsForm *f) { f->Box->SetItemIndex(2); });
    QTest::newRow("list Text")
        << FormAction([](TControlsForm *f) { f->Box->SetText("two"); })
        << FormAction([](TControlsForm *f) { f->Box->SetText("two"); });
}

void tst_Controls::setterGivenTheCurrentValue()
{
    QFETCH(FormAction, change);
    QFETCH(FormAction, again);

    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    ScreenEvents events(form->Handle());
    Settle(events);

    change(form.Form);
    QCoreApplication::processEvents();
    // First see that the change itself reaches the screen, or a count of zero below would prove nothing.
    QVERIFY2(events.Count() > 0, "the change itself showed no event");

    // Drops what change caused, so that the count below belongs to again alone.
    Settle(events);
    again(form.Form);
    // Repaints asked for by update() are queued, so without this step they would come after the
    // count and a needless one would go unseen.
    QCoreApplication::processEvents();
    QVERIFY2(events.Count() == 0, qPrintable(QStringLiteral("the same value gave: ") + events.Describe()));
}

void tst_Controls::captionsShowAmpersandAsWritten()
{
    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    // A plain Qt button with a mnemonic, to show that Alt+letter does reach shortcuts here.
    auto *plain = new QPushButton(QStringLiteral("&Xtra"), form->ClientArea());
    plain->setGeometry(260, 180, 80, 25);
    plain->show();
    QSignalSpy plainClicks(plain, &QAbstractButton::clicked);
    QSignalSpy lastClicks(static_cast<QPushButton *>(form->Last->Handle()), &QAbstractButton::clicked);

    // Passed to Qt unescaped, the ampersand before Q would make the mnemonic Alt+Q, and the one in
    // "&wav" would make Alt+W. The keys pressed below try both.
    form->Last->SetCaption("Save & &Quit");
    form->Group->SetCaption("Alarm & &Sound");
    form->Group->Items()->SetStrings({"&wav", "b&eep"});
    // Qt reads [*] in a window title as the place of the modified mark and removes it from the
    // title shown, so it has to be escaped to appear as written.
    form->SetCaption("Ploxa & [*] Timer");
    QCoreApplication::processEvents();

    QCOMPARE(AccessibleName(form->Last->Handle()), QStringLiteral("Save & &Quit"));
    QCOMPARE(AccessibleName(form->Group->Handle()), QStringLiteral("Alarm & &Sound"));
    QCOMPARE(AccessibleName(form->Group->Button(0)), QStringLiteral("&wav"));
    QCOMPARE(AccessibleName(form->Group->Button(1)), QStringLiteral("b&eep"));
    QCOMPARE(form->Handle()->windowHandle()->title(), QStringLiteral("Ploxa & [*] Timer"));

    // A mnemonic clicks through animateClick, a moment later.
    QTest::keyClick(form->Handle(), Qt::Key_X, Qt::AltModifier);
    QTRY_COMPARE(plainClicks.count(), 1);
    QTest::keyClick(form->Handle(), Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(form->Handle(), Qt::Key_W, Qt::AltModifier);
    // Nothing is expected to happen, so there is no condition to wait for; the fixed wait gives a
    // late animateClick time to come through before the count is read.
    QTest::qWait(300);
    QCOMPARE(lastClicks.count(), 0);
    QCOMPARE(form->Group->ItemIndex(), 1);
}

void tst_Controls::colourShown_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("clBlack") << int(clBlack) << QColor(0x00, 0x00, 0x00);
    QTest::newRow("clRed") << int(clRed) << QColor(0xff, 0x00, 0x00);
    QTest::newRow("clGreen") << int(clGreen) << QColor(0x00, 0x80, 0x00);
    QTest::newRow("clBlue") << int(clBlue) << QColor(0x00, 0x00, 0xff);
    QTest::newRow("clTeal") << int(clTeal) << QColor(0x00, 0x80, 0x80);
    // The lowest byte is red and the highest blue: 0x123456 has red 0x56, green 0x34 and blue
    // 0x12. Three different bytes show up any mix-up of the channels.
    QTest::newRow("three different bytes") << 0x123456 << QColor(0x56, 0x34, 0x12);
    QTest::newRow("clBackground") << int(clBackground) << QApplication::palette().color(QPalette::Active, QPalette::Window);
}

void tst_Controls::colourShown()
{
    QFETCH(int, colour);
    QFETCH(QColor, shown);

    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    // Start both elsewhere, so that the row's colour is a change for each.
    form->SetColor(TColor(0x010203));
    form->Own->SetColor(TColor(0x010203));

    form->SetColor(TColor(colour));
    form->Own->SetColor(TColor(colour));

    // The point 330, 200 stands for bare window here and in the two tests that follow, so no
    // control of the form's description may cover it.
    const QColor window = ShownColour(form.Form, QPoint(330, 200));
    QVERIFY2(window == shown, qPrintable(Colours(window, shown)));
    const QColor display = ShownColour(form.Form, Centre(form->Own));
    QVERIFY2(display == shown, qPrintable(Colours(display, shown)));
}

void tst_Controls::backgroundIsThePalettesActiveWindowColour()
{
    // Every group and neighbouring role in a colour of its own, so that a wrong pick shows.
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Window, QColor(0x20, 0x40, 0x60));
    palette.setColor(QPalette::Inactive, QPalette::Window, QColor(0x60, 0x80, 0x20));
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(0x80, 0x60, 0x40));
    palette.setColor(QPalette::Base, QColor(0xff, 0x00, 0xff));
    palette.setColor(QPalette::Button, QColor(0x00, 0xff, 0xff));
    palette.setColor(QPalette::Shadow, QColor(0xff, 0xff, 0x00));
    palette.setColor(QPalette::ButtonText, QColor(0x40, 0x40, 0x40));
    QApplication::setPalette(palette);
    // The palette belongs to the whole application. The guard puts it back also when a failed
    // QVERIFY returns early, and it runs after the form is destroyed, since form is declared
    // later.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(saved); });

    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    const QColor expected(0x20, 0x40, 0x60);
    const QColor window = ShownColour(form.Form, QPoint(330, 200));
    QVERIFY2(window == expected, qPrintable(Colours(window, expected)));
    const QColor follower = ShownColour(form.Form, Centre(form->Follower));
    QVERIFY2(follower == expected, qPrintable(Colours(follower, expected)));

    form->Own->SetColor(clBackground);
    const QColor own = ShownColour(form.Form, Centre(form->Own));
    QVERIFY2(own == expected, qPrintable(Colours(own, expected)));
}

void tst_Controls::parentColour()
{
    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    const QColor red(0xff, 0, 0), green(0, 0x80, 0), blue(0, 0, 0xff), black(0, 0, 0), teal(0, 0x80, 0x80);

    form->SetColor(clRed);
    QColor shown = ShownColour(form.Form, Centre(form->Own));
    QVERIFY2(shown == black, qPrintable(Colours(shown, black)));
    shown = ShownColour(form.Form, Centre(form->Follower));
    QVERIFY2(shown == red, qPrintable(Colours(shown, red)));
    QCOMPARE(form->Follower->Color(), clRed);

    // The colour it already follows is no colour of its own.
    form->Follower->SetColor(clRed);
    QVERIFY(form->Follower->ParentColor());
    form->SetColor(clTeal);
    shown = ShownColour(form.Form, Centre(form->Follower));
    QVERIFY2(shown == teal, qPrintable(Colours(shown, teal)));

    form->Follower->SetColor(clBlue);
    QVERIFY(!form->Follower->ParentColor());
    form->SetColor(clGreen);
    shown = ShownColour(form.Form, Centre(form->Follower));
    QVERIFY2(shown == blue, qPrintable(Colours(shown, blue)));
    QCOMPARE(form->Follower->Color(), clBlue);
    shown = ShownColour(form.Form, QPoint(330, 200));
    QVERIFY2(shown == green, qPrintable(Colours(shown, green)));

    form->Follower->SetParentColor(true);
    shown = ShownColour(form.Form, Centre(form->Follower));
    QVERIFY2(shown == green, qPrintable(Colours(shown, green)));
}

void tst_Controls::disablingMovesFocus_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("disabled");
    QTest::newRow("the active button") << "First" << "First";
    QTest::newRow("the active list") << "Box" << "Box";
    QTest::newRow("the active radio group") << "Group" << "Group";
    QTest::newRow("another control than the active one") << "First" << "Last";
}

void tst_Controls::disablingMovesFocus()
{
    QFETCH(QString, active);
    QFETCH(QString, disabled);

    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    auto *activeControl = form->findChild<TControl *>(active);
    auto *disabledControl = form->findChild<TControl *>(disabled);
    form->SetActiveControl(activeControl);
    // The focus may arrive a moment later, hence the retry. HoldsWidget is asked because in a
    // radio group the focus lies on one of its buttons, not on the group's own widget.
    QTRY_VERIFY(activeControl->HoldsWidget(QApplication::focusWidget()));

    disabledControl->SetEnabled(false);
    QCoreApplication::processEvents();
    if (active == disabled) {
        // Qt would hand the focus on to the next control; the window takes it instead.
        QCOMPARE(form->ActiveControl(), nullptr);
        QCOMPARE(QApplication::focusWidget(), form->Handle());
    } else {
        QCOMPARE(form->ActiveControl(), activeControl);
        QVERIFY(activeControl->HoldsWidget(QApplication::focusWidget()));
    }

    const QWidget *focusBefore = QApplication::focusWidget();
    disabledControl->SetEnabled(true);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), focusBefore);
    QCOMPARE(ActiveName(form.Form), active == disabled ? QStringLiteral("(none)") : active);
}

void tst_Controls::disablingActiveControlOfInactiveWindow()
{
    MadeForm<TControlsForm> form; // never shown
    // Without a shown window no focus widget changes, so the form cannot learn from Qt's focus
    // that Box has become disabled and must drop it by itself.
    form->SetActiveControl(form->Box);
    QCOMPARE(form->ActiveControl(), form->Box);
    form->Box->SetEnabled(false);
    QCOMPARE(form->ActiveControl(), nullptr);
}

void tst_Controls::tabOrderMoves_data()
{
    // order is the whole tab list after the move; cycle is the same list without the two displays,
    // with its first name repeated at the end.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("cycle");

    // From the description's order First, Box, Group, Last, Own, Follower; the displays take no focus.
    QTest::newRow("to the front") << "Last" << 0
        << QStringList{"Last", "First", "Box", "Group", "Own", "Follower"}
        << QStringList{"Last", "First", "Box", "Group", "Last"};
    // The position counts in the list without the moved control: Box, Group, Last, Own, Follower,
    // and First goes in at index 2, after Group.
    QTest::newRow("to a middle position") << "First" << 2
        << QStringList{"Box", "Group", "First", "Last", "Own", "Follower"}
        << QStringList{"Box", "Group", "First", "Last", "Box"};
    // Six controls make 5 the last position, so 99 counts as 5. In the cycle First comes straight
    // after Last, since the displays between them are skipped.
    QTest::newRow("beyond the last position, limited to it") << "First" << 99
        << QStringList{"Box", "Group", "Last", "Own", "Follower", "First"}
        << QStringList{"Box", "Group", "Last", "First", "Box"};
    QTest::newRow("below the first position, limited to it") << "Last" << -3
        << QStringList{"Last", "First", "Box", "Group", "Own", "Follower"}
        << QStringList{"Last", "First", "Box", "Group", "Last"};
    QTest::newRow("its own position") << "Box" << 1
        << QStringList{"First", "Box", "Group", "Last", "Own", "Follower"}
        << QStringList{"First", "Box", "Group", "Last", "First"};
}

void tst_Controls::tabOrderMoves()
{
    QFETCH(QString, control);
    QFETCH(int, position);
    QFETCH(QStringList, order);
    QFETCH(QStringList, cycle);

    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    auto *moved = form->findChild<TControl *>(control);
    moved->SetTabOrder(position);

    QCOMPARE(TabListNames(form.Form), order);
    // TabOrder must report the position reached, not the one asked for: 5 for 99 and 0 for -3.
    QCOMPARE(moved->TabOrder(), int(order.indexOf(control)));
    auto *start = form->findChild<TControl *>(cycle.first());
    QCOMPARE(TabCycle(form.Form, start, int(cycle.size()) - 1), cycle);
}

void tst_Controls::tabOrderFromDescription()
{
    MadeForm<TTabOrderForm> form;
    // Checked before the window is shown, so the order comes from reading the description. The
    // inner parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(TabListNames(form.Form), (QStringList{"C", "B", "D", "A"}));
    QCOMPARE(form->A->TabOrder(), 3);
    QCOMPARE(form->B->TabOrder(), 1);
    QVERIFY(ShowActive(form.Form));
    QCOMPARE(TabCycle(form.Form, form->C, 4), (QStringList{"C", "B", "D", "A", "C"}));
}

void tst_Controls::radioGroupIsOneTabStop()
{
    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    TRadioGroup *group = form->Group;

    form->SetActiveControl(form->Box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab goes to the checked button, which is item 1 at first, and not to the first one.
    QCOMPARE(QApplication::focusWidget(), group->Button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(form->ActiveControl(), form->Last);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), group->Button(1));

    // Checked by code while the focus is elsewhere.
    form->SetActiveControl(form->Box);
    group->SetItemIndex(2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), group->Button(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(form->ActiveControl(), form->Last);

    // Checked by code while one of its buttons has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // The focus is on button 2 while button 0 becomes checked. The next Tab must leave the group
    // and not stop at the newly checked button.
    group->SetItemIndex(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(form->ActiveControl(), form->Last);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), group->Button(0));
}

void tst_Controls::radioGroupLayout()
{
    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    TRadioGroup *group = form->Group;
    QCoreApplication::processEvents();

    const QRect frame = group->Handle()->rect();
    for (int i = 0; i < 3; ++i) {
        const QRadioButton *button = group->Button(i);
        QVERIFY2(button->isVisible(), qPrintable(QString::number(i)));
        QVERIFY2(frame.contains(button->geometry()), qPrintable(QString::number(i)));
        QCOMPARE(button->x(), group->Button(0)->x());
        // bottom() is the last pixel row, y + height - 1, so a button placed directly under the
        // one before passes.
        if (i > 0)
            QVERIFY2(button->y() >= group->Button(i - 1)->geometry().bottom(),
                     qPrintable(QStringLiteral("item %1 at y %2").arg(i).arg(button->y())));
    }

    // The empty caption takes no room: a title pushes the items down.
    QCOMPARE(AccessibleName(group->Handle()), QString());
    const int top = group->Button(0)->y();
    group->SetCaption("Alarm");
    QTRY_VERIFY2(group->Button(0)->y() > top, qPrintable(QString::number(group->Button(0)->y())));
}

void tst_Controls::radioGroupItemIndex_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("index");
    QTest::newRow("the first item") << 0 << 0;
    QTest::newRow("the last item") << 2 << 2;
    QTest::newRow("beyond the items") << 5 << 2;
    QTest::newRow("none") << -1 << -1;
    QTest::newRow("below none") << -4 << -1;
}

void tst_Controls::radioGroupItemIndex()
{
    QFETCH(int, given);
    QFETCH(int, index);

    MadeForm<TControlsForm> form; // item 1 checked
    form->Group->SetItemIndex(given);
    QCOMPARE(form->Group->ItemIndex(), index);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(form->Group->Button(i)->isChecked(), i == index);
}

void tst_Controls::radioGroupFollowsClick()
{
    MadeForm<TControlsForm> form;
    QVERIFY(ShowActive(form.Form));
    ClickItem(form->Group, 2);
    QCOMPARE(form->Group->ItemIndex(), 2);
    // Qt does not let setChecked(false) clear the checked button of an exclusive group, so taking
    // the check away needs more than that one call. The click that follows shows that the group
    // still reacts afterwards.
    form->Group->SetItemIndex(-1);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(!form->Group->Button(i)->isChecked(), qPrintable(QString::number(i)));
    ClickItem(form->Group, 0);
    QCOMPARE(form->Group->ItemIndex(), 0);
}

void tst_Controls::displayShowsLongTextWhole()
{
    TForm form(nullptr);
    // The text has 5 characters but the display 4 digits. A display that kept to its digits would
    // drop the leading 6 and look like cutText.
    TLCDNumber *longText = MakeDisplay(&form, 10, 4, "62:30");
    TLCDNumber *fiveCells = MakeDisplay(&form, 60, 5, "62:30");
    TLCDNumber *cutText = MakeDisplay(&form, 110, 4, "2:30");
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Handle()));

    QCOMPARE(longText->Digits(), 4);
    QCOMPARE(AccessibleName(longText->Handle()), QStringLiteral("62:30"));
    QVERIFY(Looks(longText) != Looks(cutText));
    QVERIFY(Looks(longText) == Looks(fiveCells));
}

void tst_Controls::displayDigitsShowTextAgain_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("newDigits");
    // looksLike is the number of cells the display should end up with: the new digits, or the
    // length of the text if that is greater. For "12:00" with 4 digits it is 5.
    QTest::addColumn<int>("looksLike");
    QTest::newRow("more cells") << 4 << "3:00" << 5 << 5;
    QTest::newRow("fewer cells") << 5 << "3:00" << 4 << 4;
    QTest::newRow("fewer cells than the text needs") << 5 << "12:00" << 4 << 5;
    QTest::newRow("one cell") << 4 << "7" << 1 << 1;
}

void tst_Controls::displayDigitsShowTextAgain()
{
    QFETCH(int, digits);
    QFETCH(QString, value);
    QFETCH(int, newDigits);
    QFETCH(int, looksLike);

    TForm form(nullptr);
    TLCDNumber *changed = MakeDisplay(&form, 10, digits, value);
    TLCDNumber *reference = MakeDisplay(&form, 60, looksLike, value);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Handle()));
    const QImage before = Looks(changed);

    changed->SetDigits(newDigits);
    QCOMPARE(changed->Digits(), newDigits);
    QCOMPARE(AccessibleName(changed->Handle()), value);
    const QImage after = Looks(changed);
    // In the row with "12:00" the display has 5 cells before and after, so no difference may be
    // asked for there.
    if (looksLike != digits)
        QVERIFY2(after != before, "the display looks as before");
    QVERIFY(after == Looks(reference));
}

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
