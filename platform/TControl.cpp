#include "TControl.h"

#include "TForm.h"

#include <QGuiApplication>
#include <algorithm>

TControl::TControl(TComponent *AOwner, QWidget *Handle)
    : TComponent(AOwner), FHandle(Handle), FFont(new TFont(Handle->font(), this))
{
    FFont->OnChange = [this] { FontChanged(); };
    const QRect bounds = Handle->geometry();
    FLeft = bounds.x();
    FTop = bounds.y();
    FWidth = bounds.width();
    FHeight = bounds.height();
}

TControl::~TControl()
{
    DestroyComponents();
    if (FParent)
        FParent->RemoveControl(this);
    if (FHandle) {
        // No signal of the dying widget may reach this half-destroyed control.
        FHandle->disconnect(this);
        delete FHandle;
    }
}

void TControl::SetParent(TForm *AParent)
{
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = AParent;
    if (!FParent) {
        FHandle->setParent(nullptr);
        return;
    }
    FHandle->setParent(FParent->ClientArea());
    UpdateBounds();
    FHandle->show();
    FParent->AddControl(this);
    if (FParentColor)
        FColor = FParent->Color();
    UpdatePalette();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateBounds();
}

void TControl::UpdateBounds()
{
    FHandle->setGeometry(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    FParentColor = false;
    UpdatePalette();
    ColorChanged();
}

void TControl::SetParentColor(bool Value)
{
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    if (FParentColor && FParent)
        FColor = FParent->Color();
    UpdatePalette();
}

void TControl::ParentColorChanged(TColor Value)
{
    // The parent's colour shows through the unpainted background; only the value is kept here.
    FColor = Value;
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    if (!Value && FParent && FParent->ActiveControl() == this) {
        // Qt would move the focus on to the next widget of the chain; here the
        // window loses its active control and takes the focus itself. Done
        // before disabling, so that Qt finds nothing focused to move.
        FParent->FocusWindowItself();
    }
    FEnabled = Value;
    FHandle->setEnabled(Value);
}

void TControl::SetParentFont(bool Value)
{
    if (Value == FParentFont)
        return;
    FParentFont = Value;
    if (FParentFont) {
        FHandle->setFont(QFont()); // an empty font resolves everything from the parent again
        FFont->Assign(FHandle->font());
    } else {
        FHandle->setFont(FFont->ToQFont());
    }
    UpdatePalette();
}

void TControl::FontChanged()
{
    FParentFont = false;
    FHandle->setFont(FFont->ToQFont());
    UpdatePalette();
}

QPalette TControl::OwnPalette() const
{
    // Every role is set here, none is left to inherit: Qt resolves an
    // inheriting palette anew whenever the window's palette changes, and
    // Fusion caches its pixmaps per palette, so every START and STOP would add
    // to that cache for good. A control that takes its parent's colour leaves
    // its background unpainted instead, and the parent's shows through.
    QPalette palette = QGuiApplication::palette();
    palette.setResolveMask(~QPalette::ResolveMask(0));
    if (!FParentColor)
        palette.setColor(QPalette::Window, Graphics::ColorToQColor(FColor));
    const TFont *font = FParentFont && FParent ? FParent->Font() : FFont;
    const QColor text = Graphics::ColorToQColor(font->Color());
    // Disabled text keeps the style's greyed-out colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    return palette;
}

void TControl::UpdatePalette()
{
    FHandle->setPalette(OwnPalette());
    FHandle->setAutoFillBackground(!FParentColor);
}

int TControl::TabOrder() const
{
    if (FPendingTabOrder >= 0)
        return FPendingTabOrder;
    return FParent ? int(FParent->FTabList.indexOf(const_cast<TControl *>(this))) : -1;
}

void TControl::SetTabOrder(int Value)
{
    if (Loading() || !FParent) {
        FPendingTabOrder = Value;
        return;
    }
    FParent->MoveInTabOrder(this, Value);
}

void TControl::ApplyPendingTabOrder()
{
    if (FPendingTabOrder < 0 || !FParent)
        return;
    const int position = FPendingTabOrder;
    FPendingTabOrder = -1;
    FParent->MoveInTabOrder(this, position);
}

QList<QWidget *> TControl::FocusWidgets() const
{
    return {FHandle.data()};
}

void TControl::FocusWidgetsChanged()
{
    if (FParent)
        FParent->RebuildFocusChain();
}

bool TControl::HoldsWidget(const QWidget *Widget) const
{
    return Widget && FHandle && (Widget == FHandle || FHandle->isAncestorOf(Widget));
}
