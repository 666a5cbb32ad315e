#include "TButton.h"

#include <QPushButton>

TButton::TButton(TComponent *AOwner) : TControl(AOwner, new QPushButton)
{
    connect(static_cast<QPushButton *>(Handle()), &QPushButton::clicked, this, &TButton::Click);
}

void TButton::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    // Qt takes "&" for the mark of a mnemonic; doubled, it shows as written.
    static_cast<QPushButton *>(Handle())->setText(QString(Value).replace(QLatin1Char('&'), QLatin1String("&&")));
}

void TButton::Click()
{
    DispatchEvent(FOnClick, this);
}
