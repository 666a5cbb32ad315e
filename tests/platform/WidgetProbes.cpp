/*
 * Test helpers that watch widgets from inside Qt's event delivery. One records screen events
 * through an event filter, another polls for modal message boxes and answers them with Enter.
 * Settle and ShowActive first bring a form to a quiet, active state, so that later counts belong
 * to the step under test.
 */
#include "WidgetProbes.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QtTest>

ScreenEvents::ScreenEvents(QWidget *Root)
{
    Root->installEventFilter(this);
    for (QWidget *child : Root->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool ScreenEvents::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::WindowTitleChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        FSeen.append(QStringLiteral("%1 on %2 %3")
                         .arg(QLatin1String(QMetaEnum::fromType<QEvent::Type>().valueToKey(Event->type())),
                              QLatin1String(Watched->metaObject()->className()), Watched->objectName()));
        break;
    default:
        break;
    }
    // Watching must not change behaviour: false passes the event on to the widget.
    return false;
}

MessageBoxWatcher::MessageBoxWatcher()
{
    connect(&FTimer, &QTimer::timeout, this, &MessageBoxWatcher::Look);
    FTimer.start(10);
}

void MessageBoxWatcher::ExpectBox()
{
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
}

// Runs from the timer, also while the box blocks its caller. The first tick that meets a box
// records it and presses Enter; meeting the same box on a later tick shows that Enter left it
// open.
void MessageBoxWatcher::Look()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    if (box == FLast) {
        // Still open after Enter: it has no default button.
        Boxes.last().ClosedByEnter = false;
        box->reject();
        return;
    }
    // Set before the key press, for the next tick to compare. As a QPointer it turns null when the
    // box is deleted, so a new box at the same address still counts as new.
    FLast = box;
    ShownBox shown;
    shown.Title = box->windowTitle();
    shown.Text = box->text();
    shown.Format = box->textFormat();
    shown.Icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        shown.Buttons.append(box->standardButton(button));
    shown.Default = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
    Boxes.append(shown);
    QTest::keyClick(box, Qt::Key_Return);
}

QString MessageBoxWatcher::Describe() const
{
    QStringList lines;
    for (const ShownBox &box : Boxes)
        lines.append(box.Title + QLatin1Char('|') + box.Text);
    return QStringLiteral("[%1]").arg(lines.join(QLatin1String("; ")));
}

#include "TForm.h"

// Gives up silently after 100 rounds of 20 ms, about 2 seconds.
void Settle(ScreenEvents &Events)
{
    for (int round = 0; round < 100; ++round) {
        Events.Reset();
        QTest::qWait(20);
        if (Events.Count() == 0)
            return;
    }
}

bool ShowActive(TForm *Form)
{
    Form->Show();
    Form->Handle()->activateWindow();
    return QTest::qWaitForWindowActive(Form->Handle());
}
