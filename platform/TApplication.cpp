#include "TApplication.h"

#include "TForm.h"

#include <QApplication>
#include <QChildEvent>
#include <QFile>
#include <QMessageBox>
#include <cerrno>
#include <cstdlib>
#include <link.h>
#include <unistd.h>

namespace {

// argv[0] as the program was started: glibc keeps it for us, and main takes no arguments.
QString CommandName()
{
    return QFile::decodeName(program_invocation_name);
}

QString DefaultTitle()
{
    QString name = CommandName();
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

int FirstObjectName(struct dl_phdr_info *Info, size_t, void *Data)
{
    *static_cast<std::string *>(Data) = Info->dlpi_name ? Info->dlpi_name : "";
    return 1; // the first object is the program itself
}

// The exit processing after main returns: the application object goes, its
// forms with it, then the toolkit it started.
void Finalize()
{
    delete Application;
    Application = nullptr;
}

// Qt builds some of its statics lazily and destroys them at exit in reverse
// order; a QApplication outliving them crashes. So the exit processing is
// registered at the last moment main can reach (Run returning, or main showing
// a failure), after everything Qt builds while running. Finalize may be
// registered more than once: the last registration runs first, the others
// find nothing left to do.
void RegisterExitProcessing()
{
    std::atexit(Finalize);
}

} // namespace

TApplication *Application = new TApplication(nullptr);

TApplication::TApplication(TComponent *AOwner) : TComponent(AOwner), FTitle(DefaultTitle()) {}

TApplication::~TApplication()
{
    DestroyComponents();
    delete FToolkit;
}

void TApplication::StartToolkit()
{
    if (QCoreApplication::instance())
        return; // a test has started it
    // The toolkit sees no command line: the program reads none.
    static int argc = 1;
    static char *argv[] = {program_invocation_name, nullptr};
    FToolkit = new QApplication(argc, argv);
    // Only Terminate ends the event loop (closing the main form calls it).
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::childEvent(QChildEvent *Event)
{
    if (Event->removed() && Event->child() == FMainForm)
        FMainForm = nullptr;
    TComponent::childEvent(Event);
}

void TApplication::Initialize()
{
    StartToolkit();
}

void TApplication::Run()
{
    StartToolkit();
    if (FMainForm)
        FMainForm->Show();
    if (!FTerminated)
        QCoreApplication::exec();
    if (FToolkit)
        RegisterExitProcessing();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate()
{
    FTerminated = true;
    QCoreApplication::exit(0);
}

std::string TApplication::GetExeName() const
{
    // The loader's name for the program comes from its own list of loaded
    // objects, not from argv[0], which the caller of exec chooses freely. For
    // the main program that name is empty, so the /proc target wins.
    std::string loaderName;
    dl_iterate_phdr(FirstObjectName, &loaderName);

    std::string procTarget(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", procTarget.data(), procTarget.size());
    procTarget.resize(length > 0 ? size_t(length) : 0);

    std::string name = procTarget.size() > loaderName.size() ? procTarget : loaderName;
    if (name.size() > 4095)
        name.resize(4095);
    return name;
}

QString TApplication::MessageText(const QString &Message)
{
    if (Message.isEmpty() || Message.back().unicode() <= 0x2E)
        return Message;
    return Message + QLatin1Char('.');
}

void TApplication::ShowException(const Exception &E)
{
    if (FTerminated)
        return;
    StartToolkit();
    QMessageBox box(QMessageBox::Critical, FTitle, MessageText(E.Message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    if (FToolkit)
        RegisterExitProcessing();
}

void TApplication::HandleException(TObject *)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const EAbort &) {
        // silent by design
    } catch (const Exception &e) {
        ShowException(e);
    } catch (const std::exception &e) {
        ShowException(Exception(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        ShowException(Exception(QString()));
    }
}
