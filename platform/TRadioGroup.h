#pragma once

#include "TControl.h"
#include "TStrings.h"

class QButtonGroup;
class QRadioButton;

// A framed group of radio buttons, one per item, in one column; ItemIndex is
// the chosen one (-1 for none). For the keyboard the group is one tab stop,
// which lands on the chosen button.
class TRadioGroup : public TControl
{
    Q_OBJECT
    Q_PROPERTY(TStrings *Items READ Items)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TRadioGroup(TComponent *AOwner);

    TStrings *Items() const { return FItems; }
    int ItemIndex() const { return FItemIndex; }
    // Limited to -1 .. the number of items less one.
    void SetItemIndex(int Value);
    QString Caption() const { return FCaption; }
    // An empty caption leaves the frame without a title.
    void SetCaption(const QString &Value);

    QRadioButton *Button(int Index) const;
    QList<QWidget *> FocusWidgets() const override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildButtons();
    void Toggled(int Index, bool Checked);
    void UpdateTabStop();

    TStrings *FItems;
    QButtonGroup *FGroup;
    QList<QRadioButton *> FButtons;
    int FItemIndex = -1;
    QString FCaption;
};
