#pragma once

#include "TApplication.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QWidget;
class TForm;

// Counts the events by which a change reaches the screen (repaints, palette,
// enabled state, title, geometry, focus) on a widget and every widget inside
// it at the time of construction.
class ScreenEvents : public QObject
{
public:
    explicit ScreenEvents(QWidget *Root);

    int Count() const { return int(FSeen.size()); }
    // One "<event> on <class> <name>" per event, for failure messages.
    QString Describe() const { return FSeen.join(QLatin1String(", ")); }
    void Reset() { FSeen.clear(); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QStringList FSeen;
};

// What a modal message box showed while a MessageBoxWatcher lived.
struct ShownBox {
    QString Title;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
    // False when Enter did not close it (no default button) and it had to be rejected.
    bool ClosedByEnter = true;
};

// While it lives, looks for a modal message box every few milliseconds, also
// inside the box's own event loop; records each one and closes it with Enter
// (rejecting it if Enter leaves it open), so that no test hangs on a box.
class MessageBoxWatcher : public QObject
{
public:
    MessageBoxWatcher();

    // The offscreen platform warns once for every box it shows; call this
    // once for every box the step under test is to show.
    static void ExpectBox();

    QList<ShownBox> Boxes;
    // Boxes as "title|text" lines, for failure messages.
    QString Describe() const;

private:
    void Look();

    QTimer FTimer;
    QPointer<QMessageBox> FLast;
};

// Waits until no screen event has come for a short while, so that what is
// counted afterwards comes from the step under test.
void Settle(ScreenEvents &Events);

// Shows Form and waits until it is the active window.
bool ShowActive(TForm *Form);

// A test form created as the program creates its forms (Application->CreateForm),
// deleted at the end of the scope.
template <class TFormClass>
class MadeForm
{
public:
    MadeForm();
    ~MadeForm() { delete Form; }
    MadeForm(const MadeForm &) = delete;
    MadeForm &operator=(const MadeForm &) = delete;
    TFormClass *operator->() const { return Form; }

    TFormClass *Form = nullptr;
};

template <class TFormClass>
MadeForm<TFormClass>::MadeForm()
{
    Application->CreateForm(&Form);
}
