/*
 * Tests the application object: how it reports exceptions from event handlers, pumps events,
 * creates forms, and finds its title and executable path. The form classes leave traces in
 * file-level variables, because CreateForm runs their constructors out of the test's reach; the
 * tests set those variables beforehand and compare them afterwards. Message boxes block the code
 * that shows them, so a MessageBoxWatcher must exist before a box opens. A test must also delete
 * its forms, since init refuses to start while a main form is left.
 */
#include "Platform.h"
#include "WidgetProbes.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cstdlib>
#include <stdexcept>

// What the handler Raise throws, once; afterwards it only counts.
enum class Throw { Nothing, LibraryException, Abort, StdException, Unknown };
static Throw gThrow = Throw::Nothing;
static int gCalls = 0;

// A button, a list and a timer, all bound to Raise (see TEventForm.form).
class TEventForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TButton *Button MEMBER Button)
    Q_PROPERTY(TComboBox *Box MEMBER Box)
    Q_PROPERTY(TTimer *Ticker MEMBER Ticker)
public:
    TButton *Button;
    TComboBox *Box;
    TTimer *Ticker;

    // The meta-object is passed explicitly because a virtual metaObject() call inside the base
    // constructor would not yet reach this class, and so would miss its properties and slots.
    explicit TEventForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}

public slots:
    void Raise(TObject *)
    {
        ++gCalls;
        const Throw what = gThrow;
        // Cleared before the throw, so that a timer tick arriving while the message box is open
        // returns normally instead of raising a second box.
        gThrow = Throw::Nothing;
        switch (what) {
        case Throw::Nothing: return;
        case Throw::LibraryException: throw Exception("It went wrong");
        case Throw::Abort: throw EAbort("Quietly");
        case Throw::StdException: throw std::runtime_error("runtime trouble");
        case Throw::Unknown: throw 42;
        }
    }
};

// What the constructor of TWatchedForm saw.
class TWatchedForm;
// CreateForm gets the address of this variable, and the constructor reads it back to see whether
// it already points to the form being built.
static TWatchedForm *gWatched;
static const void *gVariableBeforeBase;
static const void *gVariableInBody;
static const void *gThisInBody;
static const TForm *gMainFormInBody;

class TWatchedForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TButton *Button MEMBER Button)
public:
    TButton *Button;

    explicit TWatchedForm(TComponent *Owner) : TForm(NoteVariable(Owner), staticMetaObject)
    {
        gVariableInBody = gWatched;
        gThisInBody = this;
        gMainFormInBody = Application->MainForm();
    }

private:
    // Called in the argument of the base constructor, so it reads the variable before any part of
    // TForm is constructed. The body of the constructor can only tell what holds after that.
    static TComponent *NoteVariable(TComponent *Owner)
    {
        gVariableBeforeBase = gWatched;
        return Owner;
    }
};

// Thrown by TThrowingForm's constructor; notes where the exception object lives.
static const void *gMarkerAddress;
// Copying a Marker does not update the address. An exception that was copied on its way to the
// catch block therefore shows an address other than the noted one.
struct Marker {
    Marker() { gMarkerAddress = this; }
};

class TThrowingForm;
static TThrowingForm *gThrowing;

class TThrowingForm : public TForm
{
    Q_OBJECT
public:
    explicit TThrowingForm(TComponent *Owner) : TForm(Owner, staticMetaObject)
    {
        gVariableInBody = gThrowing;
        gThisInBody = this;
        // Thrown when the TForm part is complete, so the base destructor runs during unwinding and
        // has to undo whatever the base constructor registered.
        throw Marker();
    }
};

// Lets a Throw value travel in a QVariant, as the test data columns and QFETCH need.
Q_DECLARE_METATYPE(Throw)

namespace {

// The command's file name, as the test was started: the caption of every box.
QString CommandFileName()
{
    return QFileInfo(QCoreApplication::arguments().constFirst()).fileName();
}

// Posted events, counted when they arrive.
class Receiver : public QObject
{
public:
    int Received = 0;

protected:
    // Qt routes events of type QEvent::User and above here.
    void customEvent(QEvent *) override { ++Received; }
};

} // namespace

class tst_Application : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void handlerException_data();
    void handlerException();
    void messageText_data();
    void messageText();

    void processMessagesHandlesPostedEvents();
    void processMessagesRepaints();
    void processMessagesDoesNotWait();

    void createFormHoldsTheFormWhileItIsBuilt();
    void createFormPassesTheExceptionOn();

    void exeNameOfThisTest();
    void titleAndExeNameFromTheCommand_data();
    void titleAndExeNameFromTheCommand();
};

void tst_Application::init()
{
    // Turns any warning into a failure unless ignoreMessage announced it. The reverse holds too:
    // an announced message that never comes fails the test, so ExpectBox may be called only when a
    // box is due.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY2(!Application->MainForm(), "a form of another test is left");
    gThrow = Throw::Nothing;
    gCalls = 0;
}

// Runs after failed tests as well. It only forgets the pointers and deletes nothing, as gThrowing
// may hold a made-up address.
void tst_Application::cleanup()
{
    gWatched = nullptr;
    gThrowing = nullptr;
}

void tst_Application::handlerException_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<Throw>("thrown");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");

    // Three events times four kinds of exception give 12 rows. The text "It went wrong" is
    // expected with a full stop added, by the rule that messageText checks.
    for (const char *event : {"OnClick", "OnChange", "OnTimer"}) {
        QTest::addRow("%s, the library's exception", event) << event << Throw::LibraryException << true << "It went wrong.";
        QTest::addRow("%s, EAbort", event) << event << Throw::Abort << false << "";
        QTest::addRow("%s, a std::exception", event) << event << Throw::StdException << true << "runtime trouble";
        QTest::addRow("%s, an exception of no class", event) << event << Throw::Unknown << true << "";
    }
}

// The exception is shown where the event was dispatched, and events go on
// coming: the handler runs again afterwards.
void tst_Application::handlerException()
{
    QFETCH(QString, event);
    QFETCH(Throw, thrown);
    QFETCH(bool, shown);
    QFETCH(QString, text);

    MadeForm<TEventForm> form;
    QVERIFY(ShowActive(form.Form));
    MessageBoxWatcher watcher;
    // One call gives one event: a click, or one typed key that changes the text. OnTimer has no
    // branch because the ticker fires by itself.
    const auto raise = [&] {
        if (event == QLatin1String("OnClick")) {
            QTest::mouseClick(form->Button->Handle(), Qt::LeftButton);
        } else if (event == QLatin1String("OnChange")) {
            form->SetActiveControl(form->Box);
            QTest::keyClicks(form->Box->Handle(), "x");
        }
    };

    if (shown)
        MessageBoxWatcher::ExpectBox();
    gThrow = thrown;
    if (event == QLatin1String("OnTimer")) {
        form->Ticker->SetEnabled(true);
        // The first tick throws, so a count of 3 proves that at least two more ticks came after
        // it. The box runs its own loop nested in this wait, so it has closed before the condition
        // is checked again.
        QTRY_VERIFY2(gCalls >= 3, qPrintable(QString::number(gCalls)));
        form->Ticker->SetEnabled(false);
    } else {
        // The click or key returns only after the box has closed. The second call finds gThrow
        // cleared and must reach the handler without a box.
        raise();
        QCOMPARE(gCalls, 1);
        raise();
        QCOMPARE(gCalls, 2);
    }

    QCOMPARE(watcher.Boxes.size(), shown ? 1 : 0);
    if (!shown)
        return;
    const ShownBox &box = watcher.Boxes.first();
    QCOMPARE(box.Title, CommandFileName());
    // For a std::exception only the presence of its what() text is checked, so wording around it
    // is allowed.
    if (thrown == Throw::StdException)
        QVERIFY2(box.Text.contains(text), qPrintable(box.Text));
    else
        QCOMPARE(box.Text, text);
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(box.Default, QMessageBox::Ok);
    QVERIFY(box.ClosedByEnter);
}

void tst_Application::messageText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    // A full stop is added after a last character above 0x2E (the full stop) or beyond one byte.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("a letter") << "Cannot open" << "Cannot open.";
    QTest::newRow("a digit") << "Error 42" << "Error 42.";
    QTest::newRow("a full stop") << "Done." << "Done.";
    QTest::newRow("a comma") << "Stopped," << "Stopped,";
    QTest::newRow("a hyphen") << "Half-" << "Half-";
    QTest::newRow("a blank") << "Trailing " << "Trailing ";
    QTest::newRow("a control character") << "Two lines\n" << "Two lines\n";
    QTest::newRow("an exclamation mark, below the full stop") << "Stop!" << "Stop!";
    // The slash is 0x2F, the first value above 0x2E, and gets a stop; the hyphen at 0x2D is the
    // last value below and gets none. Together these rows pin the limit from both sides.
    QTest::newRow("a slash, just above the full stop") << "/tmp/" << "/tmp/.";
    QTest::newRow("a colon") << "Reason:" << "Reason:.";
    // In UTF-8 these end in a byte of 0x80 or more, which is negative where char is signed; a
    // plain char comparison would then leave out the stop.
    QTest::newRow("a two-byte character") << "Caf\u00e9" << "Caf\u00e9.";
    QTest::newRow("a three-byte character") << "100 \u20ac" << "100 \u20ac.";
    QTest::newRow("a four-byte character") << "Alarm \U0001F514" << "Alarm \U0001F514.";
}

void tst_Application::messageText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);

    MessageBoxWatcher watcher;
    MessageBoxWatcher::ExpectBox();
    // Blocks until the watcher, ticking inside the box's event loop, closes the box.
    Application->ShowException(Exception(message));
    QCOMPARE(watcher.Boxes.size(), 1);
    QCOMPARE(watcher.Boxes.first().Text, text);
    QCOMPARE(watcher.Boxes.first().Title, CommandFileName());
}

void tst_Application::processMessagesHandlesPostedEvents()
{
    Receiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    // A single call has to deliver both events, not just the first in the queue.
    Application->ProcessMessages();
    QCOMPARE(receiver.Received, 2);
}

void tst_Application::processMessagesRepaints()
{
    MadeForm<TEventForm> form;
    QVERIFY(ShowActive(form.Form));
    ScreenEvents events(form->Button->Handle());
    // Drops the paint events left from showing the form; otherwise one of them could pass for the
    // repaint after the new caption.
    Settle(events);
    form->Button->SetCaption("Painted");
    Application->ProcessMessages();
    QVERIFY2(events.Describe().contains(QLatin1String("Paint on QPushButton")), qPrintable(events.Describe()));
}

// Were it to wait for events, it would return only when the timer fired.
void tst_Application::processMessagesDoesNotWait()
{
    QTest::qWait(50); // nothing left pending from before
    bool fired = false;
    QTimer::singleShot(500, [&] { fired = true; });
    Application->ProcessMessages();
    QVERIFY(!fired);
    // Also keeps the function alive until the timer has fired, because the lambda writes to the
    // local variable fired.
    QTRY_VERIFY(fired);
}

void tst_Application::createFormHoldsTheFormWhileItIsBuilt()
{
    // The address 1 is neither null nor a real form, so a value that the constructor failed to
    // write cannot pass the comparisons below.
    gVariableBeforeBase = gVariableInBody = gThisInBody = gMainFormInBody = reinterpret_cast<TForm *>(1);
    Application->CreateForm(&gWatched);
    // Takes over the form although Application is its owner, so that it is gone before the next
    // init looks for a main form.
    const std::unique_ptr<TWatchedForm> first(gWatched);

    QCOMPARE(gVariableBeforeBase, gThisInBody);
    QCOMPARE(gVariableInBody, gThisInBody);
    QCOMPARE(static_cast<const void *>(gWatched), gThisInBody);
    QVERIFY2(gWatched->Button, "the description was not applied");
    QCOMPARE(gMainFormInBody, nullptr);
    QCOMPARE(Application->MainForm(), gWatched);
    QCOMPARE(gWatched->Owner(), Application);

    // The first form stays the main form.
    TWatchedForm *firstForm = gWatched;
    // Overwrites gWatched, hence the copy in firstForm. The second form must see the first as main
    // form already while it is being built.
    Application->CreateForm(&gWatched);
    const std::unique_ptr<TWatchedForm> second(gWatched);
    QVERIFY(second.get() != firstForm);
    QCOMPARE(gMainFormInBody, firstForm);
    QCOMPARE(Application->MainForm(), firstForm);
}

void tst_Application::createFormPassesTheExceptionOn()
{
    // Starts as a non-null value, so that finding null afterwards proves CreateForm cleared the
    // variable after the failure.
    gThrowing = reinterpret_cast<TThrowingForm *>(1);
    gMarkerAddress = nullptr;
    const void *caught = nullptr;
    try {
        Application->CreateForm(&gThrowing);
        QFAIL("CreateForm returned");
    } catch (const Marker &marker) {
        caught = &marker;
    }
    QVERIFY(caught);
    // Equal addresses mean that the very object thrown arrived here, not a copy of it.
    QCOMPARE(caught, gMarkerAddress);
    QCOMPARE(gVariableInBody, gThisInBody);
    QCOMPARE(gThrowing, nullptr);
    QCOMPARE(Application->MainForm(), nullptr);
    // The form that failed must not remain among the application's components.
    QVERIFY(Application->Components().isEmpty());

    // The next form built becomes the main form.
    Application->CreateForm(&gWatched);
    const std::unique_ptr<TWatchedForm> form(gWatched);
    QCOMPARE(Application->MainForm(), gWatched);
}

void tst_Application::exeNameOfThisTest()
{
    const QString canonical = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    char resolved[PATH_MAX];
    // On Linux this link leads to the running executable, which gives a second source for the
    // path, independent of Qt.
    QVERIFY(realpath("/proc/self/exe", resolved));
    QCOMPARE(QString::fromStdString(Application->GetExeName()), canonical);
    QCOMPARE(Application->GetExeName(), std::string(resolved));
}

void tst_Application::titleAndExeNameFromTheCommand_data()
{
    QTest::addColumn<QString>("command"); // the link the probe is started through
    QTest::addColumn<QString>("title");
    QTest::newRow("no extension") << "ploxa-timer" << "ploxa-timer";
    QTest::newRow("an extension") << "ploxa-timer.bin" << "ploxa-timer";
    // Only the last extension goes: "ploxa.timer.bin" becomes "ploxa.timer". In the next row the
    // dot of "v1.2" belongs to the directory and must not cut anything.
    QTest::newRow("two dots") << "ploxa.timer.bin" << "ploxa.timer";
    QTest::newRow("a dot in the directory only") << "v1.2/ploxa-timer" << "ploxa-timer";
    QTest::newRow("a blank and a non-ASCII letter") << "Zeitmesser f\u00fcr K\u00fcche.exe" << "Zeitmesser f\u00fcr K\u00fcche";
}

// Started through a link, the probe takes its title from the command and its
// path from the file it really is.
void tst_Application::titleAndExeNameFromTheCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, title);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString link = directory.filePath(command);
    // QFile::link creates no directories, and the row "v1.2/ploxa-timer" needs one.
    QVERIFY(QDir().mkpath(QFileInfo(link).path()));
    QVERIFY(QFile::link(QStringLiteral(TITLE_PROBE), link));

    QProcess probe;
    probe.start(link, {});
    QVERIFY2(probe.waitForFinished(10000), qPrintable(probe.errorString()));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The probe ends both of its lines with a newline, so splitting gives the title, the path and
    // an empty rest.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], title);
    QCOMPARE(lines[1], QFileInfo(QStringLiteral(TITLE_PROBE)).canonicalFilePath());
}

QTEST_MAIN(tst_Application)
#include "tst_application.moc"
