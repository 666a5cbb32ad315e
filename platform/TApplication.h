#pragma once

#include "Exception.h"
#include "TComponent.h"

#include <QString>
#include <cstring>
#include <new>
#include <string>

class QApplication;
class TForm;

// The application object: it owns the forms, runs the event loop and shows
// what goes wrong in a message box.
class TApplication : public TComponent
{
    Q_OBJECT
public:
    explicit TApplication(TComponent *AOwner);
    // Destroys the forms it owns, then the toolkit if it started it.
    ~TApplication() override;

    // Runs the start-up hook; none is installed, so this only starts the toolkit.
    void Initialize();

    // Creates a form of class TFormClass, owned by the application, into
    // *Reference. *Reference holds the new form before its constructor runs;
    // when construction fails it is null again and the very same exception
    // goes on. The first form created becomes the main form, once built.
    template <class TFormClass>
    void CreateForm(TFormClass **Reference);

    // Shows the main form and handles events until Terminate.
    void Run();
    // Handles every pending event, repaints included, and returns without waiting.
    void ProcessMessages();
    // Ends Run's event loop; closing the main form calls it.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // The path of the running executable: the longer of the dynamic loader's
    // name for it and the target of /proc/self/exe, cut to 4,095 bytes; empty
    // when neither can be had.
    std::string GetExeName() const;

    // The caption of message boxes: the file name of the command (argv[0])
    // without directory and extension; the program sets no title of its own.
    QString Title() const { return FTitle; }

    TForm *MainForm() const { return FMainForm; }

    // A modal critical box with one OK button showing E's message (see
    // MessageText); nothing once the application has been told to terminate.
    void ShowException(const Exception &E);
    // For an exception that left an event handler (call it in the catch
    // block): shows it, unless it is an EAbort.
    void HandleException(TObject *Sender);

    // Message with a "." appended when it is not empty and its last character
    // is not one of code 0x2E (the full stop) or below.
    static QString MessageText(const QString &Message);

protected:
    // Forgets the main form when it goes.
    void childEvent(QChildEvent *Event) override;

private:
    void StartToolkit();

    QApplication *FToolkit = nullptr;
    TForm *FMainForm = nullptr;
    bool FTerminated = false;
    QString FTitle;
};

// The one application object, created before main runs.
extern TApplication *Application;

template <class TFormClass>
void TApplication::CreateForm(TFormClass **Reference)
{
    StartToolkit();
    // The variable holds the form from the moment its memory is had, as the
    // class library's does, so code reached from the constructor finds it.
    // The memory starts zeroed: the published fields are null until the
    // description fills them.
    void *memory = ::operator new(sizeof(TFormClass));
    std::memset(memory, 0, sizeof(TFormClass));
    *Reference = static_cast<TFormClass *>(memory);
    TFormClass *form;
    try {
        form = new (memory) TFormClass(this);
    } catch (...) {
        *Reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    if (!FMainForm)
        FMainForm = form;
}
