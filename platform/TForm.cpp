#include "TForm.h"

#include "FormReader.h"
#include "TApplication.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace {

// Number * Numerator / Denominator, rounded half away from zero.
int MulDiv(int Number, int Numerator, int Denominator)
{
    return int(std::lround(double(Number) * Numerator / Denominator));
}

} // namespace

// The top-level widget of a form: a scroll area, so that a window smaller than
// its contents scrolls instead of cutting controls off.
class TForm::Window : public QScrollArea
{
public:
    explicit Window(TForm *Form) : FForm(Form)
    {
        setFrameShape(QFrame::NoFrame);
        // The window itself is no tab stop, but it can hold the focus (see FocusWindowItself).
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        auto *client = new QWidget;
        client->setAutoFillBackground(true);
        setWidget(client);
    }

protected:
    void closeEvent(QCloseEvent *Event) override
    {
        QScrollArea::closeEvent(Event);
        if (Event->isAccepted())
            FForm->Closed();
    }

private:
    TForm *FForm;
};

TForm::TForm(TComponent *AOwner)
    : TControl(AOwner, new Window(this)),
      FWindow(static_cast<Window *>(Handle())),
      FClient(FWindow->widget()),
      FHorzScrollBar(new TControlScrollBar(this)),
      FVertScrollBar(new TControlScrollBar(this))
{
    FHorzScrollBar->OnChange = [this] { UpdateScrolling(); };
    FVertScrollBar->OnChange = [this] { UpdateScrolling(); };
    // A window has no parent to take its colour from: it starts in the style's
    // window colour, held as its own.
    FColor = clBackground;
    FParentColor = false;
    UpdatePalette();
    UpdateScrolling();
}

TForm::TForm(TComponent *AOwner, const QMetaObject &FormClass) : TForm(AOwner)
{
    BeginLoading();
    FormReader::Read(this, FormClass);
    ApplyPendingTabOrders();
    ScaleToScreen();
    for (TComponent *component : Components())
        component->Loaded();
    Loaded();
}

TForm::~TForm()
{
    // The controls go first, while the window they live in still stands.
    DestroyComponents();
}

void TForm::Show()
{
    FWindow->show();
}

bool TForm::Visible() const
{
    return FWindow->isVisible();
}

TControl *TForm::ActiveControl() const
{
    // Qt keeps the window's focus child also while the window is inactive or hidden.
    const QWidget *focus = FWindow->focusWidget();
    for (TControl *control : FTabList) {
        if (control->HoldsWidget(focus))
            return control;
    }
    return nullptr;
}

void TForm::SetActiveControl(TControl *Value)
{
    if (!Value) {
        FocusWindowItself();
        return;
    }
    const QList<QWidget *> widgets = Value->FocusWidgets();
    const auto target = std::find_if(widgets.begin(), widgets.end(), [](QWidget *w) {
        return w->focusPolicy() & Qt::TabFocus;
    });
    (target != widgets.end() ? *target : Value->Handle())->setFocus(Qt::OtherFocusReason);
}

void TForm::FocusWindowItself()
{
    FWindow->setFocus(Qt::OtherFocusReason);
}

void TForm::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    // Qt takes "[*]" in a title for the modified mark; doubled, it shows as written.
    QString title = Value;
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    FWindow->setWindowTitle(title);
}

void TForm::SetAutoScroll(bool Value)
{
    if (Value == FAutoScroll)
        return;
    FAutoScroll = Value;
    UpdateScrolling();
}

void TForm::UpdateScrolling()
{
    const Qt::ScrollBarPolicy policy = FAutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    FWindow->setHorizontalScrollBarPolicy(policy);
    FWindow->setVerticalScrollBarPolicy(policy);
    if (FAutoScroll)
        FClient->setMinimumSize(FHorzScrollBar->Range(), FVertScrollBar->Range());
    else
        FClient->setMinimumSize(0, 0);
}

void TForm::UpdateBounds()
{
    FWindow->move(Left(), Top());
    FWindow->resize(Width(), Height());
}

void TForm::ColorChanged()
{
    for (TControl *control : FTabList) {
        if (control->ParentColor())
            control->ParentColorChanged(Color());
    }
}

void TForm::FontChanged()
{
    TControl::FontChanged();
    // Qt passes the font on; the text colour is part of each control's own palette.
    for (TControl *control : FTabList) {
        if (control->ParentFont())
            control->UpdatePalette();
    }
}

void TForm::AddControl(TControl *Control)
{
    FTabList.append(Control);
    RebuildFocusChain();
}

void TForm::RemoveControl(TControl *Control)
{
    FTabList.removeOne(Control);
}

void TForm::MoveInTabOrder(TControl *Control, int Position)
{
    const int current = int(FTabList.indexOf(Control));
    if (current < 0)
        return;
    Position = std::clamp(Position, 0, int(FTabList.size()) - 1);
    if (Position == current)
        return;
    FTabList.move(current, Position);
    RebuildFocusChain();
}

void TForm::RebuildFocusChain()
{
    // QWidget::setTabOrder with a compound control would move only its outer
    // widget; each control names the widgets that take the focus for it.
    QWidget *previous = nullptr;
    for (TControl *control : FTabList) {
        for (QWidget *widget : control->FocusWidgets()) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

void TForm::ApplyPendingTabOrders()
{
    QList<TControl *> pending;
    for (TControl *control : FTabList) {
        if (control->HasPendingTabOrder())
            pending.append(control);
    }
    std::stable_sort(pending.begin(), pending.end(), [](TControl *a, TControl *b) {
        return a->PendingTabOrder() < b->PendingTabOrder();
    });
    for (TControl *control : pending)
        control->ApplyPendingTabOrder();
}

void TForm::ScaleToScreen()
{
    if (FPixelsPerInch == 0)
        return; // a window without a reference resolution is not scaled
    const int dpi = FWindow->logicalDpiY();
    if (dpi != FPixelsPerInch) {
        Font()->SetHeight(MulDiv(Font()->Height(), dpi, FPixelsPerInch));
        FPixelsPerInch = dpi;
    }
    const QFontMetrics metrics(Font()->ToQFont(), FWindow);
    const int height = metrics.height();
    const int width = metrics.averageCharWidth();
    if (height != FTextHeight || width != FTextWidth) {
        ScaleBy(height, FTextHeight, width, FTextWidth);
        FTextHeight = height;
        FTextWidth = width;
    }
}

void TForm::ScaleBy(int MulV, int DivV, int MulH, int DivH)
{
    SetBounds(Left(), Top(), MulDiv(Width(), MulH, DivH), MulDiv(Height(), MulV, DivV));
    for (TControl *control : FTabList) {
        control->SetBounds(MulDiv(control->Left(), MulH, DivH), MulDiv(control->Top(), MulV, DivV),
                           MulDiv(control->Width(), MulH, DivH), MulDiv(control->Height(), MulV, DivV));
    }
    FHorzScrollBar->SetRange(MulDiv(FHorzScrollBar->Range(), MulH, DivH));
    FVertScrollBar->SetRange(MulDiv(FVertScrollBar->Range(), MulV, DivV));
}

void TForm::Closed()
{
    if (Application->MainForm() == this)
        Application->Terminate();
}
