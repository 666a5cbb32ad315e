#pragma once

#include "TControl.h"
#include "TControlScrollBar.h"

#include <QList>
#include <QMetaObject>
#include <QString>

class QScrollArea;

// A window. Width and Height are its client size; Left and Top its place on
// the screen. With AutoScroll, a window smaller than its contents (the scroll
// bars' ranges) shows scroll bars instead of cutting controls off. Closing the
// window of the application's main form ends the application (Terminate).
class TForm : public TControl
{
    Q_OBJECT
    Q_PROPERTY(TControl *ActiveControl READ ActiveControl WRITE SetActiveControl)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TControlScrollBar *HorzScrollBar READ HorzScrollBar)
    Q_PROPERTY(TControlScrollBar *VertScrollBar READ VertScrollBar)
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
    Q_PROPERTY(int TextHeight READ TextHeight WRITE SetTextHeight)
    Q_PROPERTY(int TextWidth READ TextWidth WRITE SetTextWidth)
public:
    // An empty, hidden window; no description is read.
    explicit TForm(TComponent *AOwner);
    // A hidden window built from the description of FormClass, the class whose
    // constructor is running: it is passed in because, while this base is being
    // built, the object is not yet of that class to the meta-object system.
    // Components are created and stored in FormClass's fields of the same name,
    // events bound to its methods by name; then the window is scaled to the
    // screen and every component gets its Loaded step.
    // Throws EResNotFound when there is no description, EReadError when it
    // cannot be applied.
    TForm(TComponent *AOwner, const QMetaObject &FormClass);
    ~TForm() override;

    void Show();
    bool Visible() const;

    // The control that holds, or will get when the window becomes active, the
    // keyboard focus; nullptr when the window itself has it.
    TControl *ActiveControl() const;
    void SetActiveControl(TControl *Value);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);

    TControlScrollBar *HorzScrollBar() const { return FHorzScrollBar; }
    TControlScrollBar *VertScrollBar() const { return FVertScrollBar; }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);

    // The reference the stored sizes were made at: screen resolution, and the
    // font's text height and average character width.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int Value) { FTextHeight = Value; }
    int TextWidth() const { return FTextWidth; }
    void SetTextWidth(int Value) { FTextWidth = Value; }

    // The controls placed in this window, in tab order.
    const QList<TControl *> &TabList() const { return FTabList; }
    QWidget *ClientArea() const { return FClient; }

protected:
    void UpdateBounds() override;
    void ColorChanged() override;
    void FontChanged() override;

private:
    friend class TControl;
    class Window;

    void AddControl(TControl *Control);
    void RemoveControl(TControl *Control);
    void MoveInTabOrder(TControl *Control, int Position);
    void RebuildFocusChain();
    void FocusWindowItself();
    void ApplyPendingTabOrders();
    void ScaleToScreen();
    void ScaleBy(int MulV, int DivV, int MulH, int DivH);
    void UpdateScrolling();
    void Closed();

    Window *FWindow;
    QWidget *FClient;
    QString FCaption;
    TControlScrollBar *FHorzScrollBar;
    TControlScrollBar *FVertScrollBar;
    bool FAutoScroll = true;
    int FPixelsPerInch = 96;
    int FTextHeight = 15;
    int FTextWidth = 7;
    QList<TControl *> FTabList;
};
