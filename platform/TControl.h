#pragma once

#include "TColor.h"
#include "TComponent.h"
#include "TFont.h"

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>

class TForm;

// A control: a component with a Qt widget (its handle) placed in a form.
//
// Every setter given the value the property already has does nothing at all:
// no repaint, no event, no move in the tab order. Qt's own setters repaint on
// some equal-value calls (setPalette with an explicit role, setWindowTitle), so
// each setter compares with the stored value first.
class TControl : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(Graphics::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
public:
    // REQUIRES: Handle has no parent; the control owns it from here on.
    TControl(TComponent *AOwner, QWidget *Handle);
    ~TControl() override;

    QWidget *Handle() const { return FHandle; }
    TForm *Parent() const { return FParent; }
    // Places the control in AParent's client area, last in its tab order.
    void SetParent(TForm *AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TColor Color() const { return FColor; }
    // Stores the colour, sets ParentColor false and repaints.
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    // True: the control takes its parent's colour, now and whenever it changes.
    void SetParentColor(bool Value);

    bool Enabled() const { return FEnabled; }
    // Disabling the window's active control clears it and gives the keyboard
    // focus to the window itself. Enabling moves no focus.
    virtual void SetEnabled(bool Value);

    TFont *Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    // The position in the parent's tab order, from 0. While the control's values
    // are read from a description the position is only remembered; the form
    // applies remembered positions in ascending order when its load ends.
    int TabOrder() const;
    void SetTabOrder(int Value);
    bool HasPendingTabOrder() const { return FPendingTabOrder >= 0; }
    int PendingTabOrder() const { return FPendingTabOrder; }
    void ApplyPendingTabOrder();

    // The widgets that stand for this control in the window's focus chain, in order.
    virtual QList<QWidget *> FocusWidgets() const;
    // True when Widget is the handle or lies within it.
    bool HoldsWidget(const QWidget *Widget) const;

protected:
    // Puts the bounds on the screen; a form places its window instead.
    virtual void UpdateBounds();
    // The control's palette, every role of it.
    virtual QPalette OwnPalette() const;
    void UpdatePalette();
    // To be called when FocusWidgets gives other widgets than before.
    void FocusWidgetsChanged();
    // Called after the control's own colour has changed.
    virtual void ColorChanged() {}
    // Called when the colour changes because the parent's did.
    void ParentColorChanged(TColor Value);
    // Called after the control's font has changed.
    virtual void FontChanged();

private:
    friend class TForm;

    QPointer<QWidget> FHandle;
    TForm *FParent = nullptr;
    TFont *FFont;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TColor FColor = clBackground;
    bool FParentColor = true;
    bool FEnabled = true;
    bool FParentFont = true;
    int FPendingTabOrder = -1;
};
