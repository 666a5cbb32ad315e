#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString ShownAsWritten(QString Text)
{
    // Qt takes "&" for the mark of a mnemonic; doubled, it shows as written.
    return Text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
} // namespace

TRadioGroup::TRadioGroup(TComponent *AOwner)
    : TControl(AOwner, new QGroupBox), FItems(new TStrings(this)), FGroup(new QButtonGroup(this))
{
    new QVBoxLayout(Handle());
    FItems->OnChange = [this] { BuildButtons(); };
    connect(FGroup, &QButtonGroup::idToggled, this, &TRadioGroup::Toggled);
}

QRadioButton *TRadioGroup::Button(int Index) const
{
    return FButtons.value(Index);
}

void TRadioGroup::SetItemIndex(int Value)
{
    Value = std::clamp(Value, -1, int(FButtons.size()) - 1);
    if (Value == FItemIndex)
        return;
    FItemIndex = Value;
    if (Value >= 0) {
        FButtons[Value]->setChecked(true);
    } else if (QAbstractButton *checked = FGroup->checkedButton()) {
        // An exclusive group never lets its last checked button go.
        FGroup->setExclusive(false);
        checked->setChecked(false);
        FGroup->setExclusive(true);
    }
    UpdateTabStop();
}

void TRadioGroup::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    static_cast<QGroupBox *>(Handle())->setTitle(ShownAsWritten(Value));
}

void TRadioGroup::BuildButtons()
{
    qDeleteAll(FButtons);
    FButtons.clear();
    auto *layout = static_cast<QVBoxLayout *>(Handle()->layout());
    for (int i = 0; i < FItems->Count(); ++i) {
        auto *button = new QRadioButton(ShownAsWritten((*FItems)[i]), Handle());
        button->installEventFilter(this);
        FGroup->addButton(button, i);
        layout->addWidget(button);
        FButtons.append(button);
    }
    const int index = FItemIndex;
    FItemIndex = -1;
    SetItemIndex(index);
    UpdateTabStop();
    FocusWidgetsChanged();
}

void TRadioGroup::Toggled(int Index, bool Checked)
{
    if (!Checked)
        return;
    FItemIndex = Index;
    UpdateTabStop();
}

QList<QWidget *> TRadioGroup::FocusWidgets() const
{
    QList<QWidget *> widgets;
    for (QRadioButton *button : FButtons)
        widgets.append(button);
    if (widgets.isEmpty())
        widgets.append(Handle());
    return widgets;
}

void TRadioGroup::UpdateTabStop()
{
    // Qt gives the tab stop of an exclusive group to the button that last had
    // the focus; here it belongs to the chosen one (the first when none is).
    const int stop = FItemIndex >= 0 ? FItemIndex : 0;
    for (int i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::FocusOut)
        UpdateTabStop();
    return TControl::eventFilter(Watched, Event);
}
