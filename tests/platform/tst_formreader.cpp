/*
 * Creates forms from their descriptions and checks both the result and the failures: values
 * applied in the order given, handlers bound by name, a control named before it exists, a
 * component without a field, and descriptions that cannot be read. The handlers of
 * TStreamOrderForm record their calls in gCalls, which init empties before each test and which the
 * tests then read. For the failures, CreateFailing turns one form class into a plain function, so
 * the data table can hold one per row, and returns what happened as a Failure.
 */
#include "Platform.h"
#include "WidgetProbes.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The handlers that ran, as "<handler> <sender's name>".
static QStringList gCalls;

// See TStreamOrderForm.form. Stray, in the description, has no field here.
class TStreamOrderForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TRadioGroup *GroupAfter MEMBER GroupAfter)
    Q_PROPERTY(TRadioGroup *GroupBefore MEMBER GroupBefore)
    Q_PROPERTY(TComboBox *BoxAfter MEMBER BoxAfter)
    Q_PROPERTY(TComboBox *BoxBefore MEMBER BoxBefore)
    Q_PROPERTY(TComboBox *BoxBoundFirst MEMBER BoxBoundFirst)
    Q_PROPERTY(TTimer *Ticker MEMBER Ticker)
    Q_PROPERTY(TButton *Later MEMBER Later)
public:
    // valuesApplyInStreamOrder shows what the names mean: an index given after the items holds, 1
    // for GroupAfter and 2 for BoxAfter, while one given before them is lost and stays -1.
    TRadioGroup *GroupAfter;
    TRadioGroup *GroupBefore;
    TComboBox *BoxAfter;
    TComboBox *BoxBefore;
    TComboBox *BoxBoundFirst;
    TTimer *Ticker;
    TButton *Later;

    // The slots below are declared in this class, so the handler names can be looked up only in
    // its own meta-object, not in TForm's.
    explicit TStreamOrderForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}

public slots:
    void Changed(TObject *Sender) { Note("Changed", Sender); }
    void Ticked(TObject *Sender) { Note("Ticked", Sender); }
    // Decoys first: "OnClick = Clicked" binds only the handler that takes the sender.
    void Clicked() { gCalls.append("Clicked()"); }
    void Clicked(int) { gCalls.append("Clicked(int)"); }
    void Clicked(TObject *Sender) { Note("Clicked(TObject*)", Sender); }

private:
    // Writes one entry such as "Ticked Ticker". A null sender gives a marker text, so a wrong call
    // shows in the comparison instead of crashing.
    static void Note(const char *Handler, TObject *Sender)
    {
        gCalls.append(QStringLiteral("%1 %2").arg(QLatin1String(Handler),
                                                  Sender ? Sender->objectName() : QStringLiteral("(no sender)")));
    }
};

// Forms whose descriptions cannot be read; each is named after its fault.
class TMissingDescriptionForm : public TForm
{
    Q_OBJECT
public:
    explicit TMissingDescriptionForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

class TUnknownHandlerForm : public TForm
{
    Q_OBJECT
public:
    explicit TUnknownHandlerForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

// Clicked exists here but takes no sender, so a lookup by name alone would find it; the whole
// signature has to fit.
class TWrongSignatureForm : public TForm
{
    Q_OBJECT
public:
    explicit TWrongSignatureForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
public slots:
    void Clicked() {}
};

class TUnknownPropertyForm : public TForm
{
    Q_OBJECT
public:
    explicit TUnknownPropertyForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

class TUnknownSubPropertyForm : public TForm
{
    Q_OBJECT
public:
    explicit TUnknownSubPropertyForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

class TUnknownClassForm : public TForm
{
    Q_OBJECT
public:
    explicit TUnknownClassForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

class TUnknownEnumKeyForm : public TForm
{
    Q_OBJECT
public:
    explicit TUnknownEnumKeyForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

class TUnknownSetKeyForm : public TForm
{
    Q_OBJECT
public:
    explicit TUnknownSetKeyForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

class TUnknownComponentForm : public TForm
{
    Q_OBJECT
public:
    explicit TUnknownComponentForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}
};

namespace {

// What a failed CreateForm left behind.
struct Failure {
    QString Kind;    // the exception's class
    QString Message;
    // Stays false when nothing is thrown, so the test cannot mistake a creation that succeeded for
    // a proper failure.
    bool VariableNull = false;
};

template <class TFormClass>
Failure CreateFailing()
{
    // Starts as a non-null value, so that null after a failure can only have been stored by
    // CreateForm and not be left from the start.
    TFormClass *form = reinterpret_cast<TFormClass *>(1);
    Failure failure;
    try {
        Application->CreateForm(&form);
        // Reached only if CreateForm did not throw, and then form points to a real object that has
        // to go before the next row.
        delete form;
        failure.Kind = QStringLiteral("(none)");
    } catch (const EResNotFound &e) {
        failure = {QStringLiteral("EResNotFound"), e.Message, form == nullptr};
    } catch (const EReadError &e) {
        failure = {QStringLiteral("EReadError"), e.Message, form == nullptr};
    } catch (const Exception &e) {
        // Stands last because it would also catch the two classes above, and Kind would then lose
        // the difference between them.
        failure = {QStringLiteral("Exception"), e.Message, form == nullptr};
    }
    return failure;
}

using Creator = Failure (*)();

} // namespace

// Lets the table carry function pointers. It stands outside the unnamed namespace since the macro
// specialises a Qt template.
Q_DECLARE_METATYPE(Creator)

class tst_FormReader : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void unreadableDescription_data();
    void unreadableDescription();

    void valuesApplyInStreamOrder();
    void stoppedTimerNeverTicks();
    void handlersBoundByName();
    void activeControlNamedBeforeItExists();
    void componentWithoutField();
};

void tst_FormReader::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // gCalls is global and would carry the calls of one test into the next.
    gCalls.clear();
}

void tst_FormReader::unreadableDescription_data()
{
    QTest::addColumn<Creator>("create");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("where"); // how the message starts
    QTest::addColumn<QString>("what");  // what it names

    QTest::newRow("no description") << &CreateFailing<TMissingDescriptionForm> << "EResNotFound" << ""
                                    << "TMissingDescriptionForm";
    QTest::newRow("an unknown handler") << &CreateFailing<TUnknownHandlerForm> << "EReadError"
                                        << "tunknownhandlerform:5: " << "NoSuchHandler";
    QTest::newRow("a handler that takes no sender") << &CreateFailing<TWrongSignatureForm> << "EReadError"
                                                    << "twrongsignatureform:5: " << "Clicked";
    QTest::newRow("an unknown property") << &CreateFailing<TUnknownPropertyForm> << "EReadError"
                                         << "tunknownpropertyform:5: " << "Colour";
    QTest::newRow("an unknown property of the font") << &CreateFailing<TUnknownSubPropertyForm> << "EReadError"
                                                     << "tunknownsubpropertyform:4: " << "Weight";
    QTest::newRow("an unknown class") << &CreateFailing<TUnknownClassForm> << "EReadError"
                                      << "tunknownclassform:6: " << "TSpinEdit";
    QTest::newRow("an unknown colour") << &CreateFailing<TUnknownEnumKeyForm> << "EReadError"
                                       << "tunknownenumkeyform:4: " << "clPurple";
    QTest::newRow("an unknown font style") << &CreateFailing<TUnknownSetKeyForm> << "EReadError"
                                           << "tunknownsetkeyform:4: " << "fsBlink";
    QTest::newRow("an unknown component") << &CreateFailing<TUnknownComponentForm> << "EReadError"
                                          << "tunknowncomponentform:3: " << "Button9";
}

void tst_FormReader::unreadableDescription()
{
    QFETCH(Creator, create);
    QFETCH(QString, kind);
    QFETCH(QString, where);
    QFETCH(QString, what);

    // Counted before the attempt, as other top-level windows may exist already; the last check
    // compares with it.
    const int windows = int(QApplication::topLevelWidgets().size());
    const Failure failure = create();
    QCOMPARE(failure.Kind, kind);
    QVERIFY2(failure.Message.startsWith(where) && failure.Message.contains(what), qPrintable(failure.Message));
    QVERIFY(failure.VariableNull);
    QCOMPARE(Application->MainForm(), nullptr);
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
}

void tst_FormReader::valuesApplyInStreamOrder()
{
    MadeForm<TStreamOrderForm> form;

    QCOMPARE(form->GroupAfter->ItemIndex(), 1);
    QVERIFY(form->GroupAfter->Button(1)->isChecked());
    // Limited to the items there were: none.
    QCOMPARE(form->GroupBefore->ItemIndex(), -1);
    // ItemIndex alone could say -1 while a button is still checked, so the buttons are looked at
    // too.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(!form->GroupBefore->Button(i)->isChecked(), qPrintable(QString::number(i)));

    QCOMPARE(form->BoxAfter->ItemIndex(), 2);
    QCOMPARE(form->BoxAfter->Text(), QStringLiteral("r"));
    QCOMPARE(form->BoxBefore->ItemIndex(), -1);
    QCOMPARE(form->BoxBefore->Text(), QString());
    QCOMPARE(form->BoxBoundFirst->ItemIndex(), 1);
    QCOMPARE(form->BoxBoundFirst->Text(), QStringLiteral("q"));

    QCOMPARE(form->Ticker->Enabled(), false);
    QCOMPARE(form->Ticker->Interval(), 100);
    // Setting indexes while the description is read must not call Changed, and the stopped timer
    // must not call Ticked.
    QVERIFY2(gCalls.isEmpty(), qPrintable(gCalls.join(", ")));
}

void tst_FormReader::stoppedTimerNeverTicks()
{
    MadeForm<TStreamOrderForm> form;
    QVERIFY(ShowActive(form.Form));
    // Thirteen times the Ticker's interval of 100, so a running timer would have been noticed.
    QTest::qWait(1300); // past the default interval too
    QVERIFY2(gCalls.isEmpty(), qPrintable(gCalls.join(", ")));

    // Bound all the same: switched on, it ticks.
    form->Ticker->SetEnabled(true);
    QTRY_VERIFY2(gCalls.contains("Ticked Ticker"), qPrintable(gCalls.join(", ")));
}

void tst_FormReader::handlersBoundByName()
{
    MadeForm<TStreamOrderForm> form;
    QVERIFY(ShowActive(form.Form));

    QTest::mouseClick(form->Later->Handle(), Qt::LeftButton);
    QCOMPARE(gCalls, QStringList{"Clicked(TObject*) Later"});

    gCalls.clear();
    // Typing one letter changes each box's text once. The exact list below also shows that moving
    // the active control calls no handler and that each box has its handler once, whatever its
    // place in the description.
    for (TComboBox *box : {form->BoxAfter, form->BoxBefore, form->BoxBoundFirst}) {
        form->SetActiveControl(box);
        QTest::keyClicks(box->Handle(), "s");
    }
    QCOMPARE(gCalls, (QStringList{"Changed BoxAfter", "Changed BoxBefore", "Changed BoxBoundFirst"}));
}

void tst_FormReader::activeControlNamedBeforeItExists()
{
    MadeForm<TStreamOrderForm> form;
    // Asked before the window is shown: the form already knows its active control, though no
    // widget has the focus yet. Showing the window must then hand the focus to it.
    QCOMPARE(form->ActiveControl(), form->Later);
    QVERIFY(ShowActive(form.Form));
    QTRY_COMPARE(QApplication::focusWidget(), form->Later->Handle());
}

void tst_FormReader::componentWithoutField()
{
    MadeForm<TStreamOrderForm> form;
    TButton *stray = nullptr;
    // No field points to Stray, so it is looked up by name among the form's components. The cast
    // leaves stray null if the component is of another class.
    for (TComponent *component : form->Components()) {
        if (component->Name() == QLatin1String("Stray"))
            stray = qobject_cast<TButton *>(component);
    }
    QVERIFY2(stray, "no TButton named Stray among the form's components");
    QCOMPARE(stray->Parent(), form.Form);
    QVERIFY(form->TabList().contains(stray));

    QVERIFY(ShowActive(form.Form));
    auto *button = static_cast<QPushButton *>(stray->Handle());
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Stray"));
    QCOMPARE(button->geometry(), QRect(100, 120, 80, 25));
}

QTEST_MAIN(tst_FormReader)
#include "tst_formreader.moc"
