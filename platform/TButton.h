#pragma once

#include "Events.h"
#include "TControl.h"

class QPushButton;

// A push button; OnClick comes once for every click.
class TButton : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
public:
    explicit TButton(TComponent *AOwner);

    QString Caption() const { return FCaption; }
    // Shows Value as written.
    void SetCaption(const QString &Value);
    TNotifyEvent OnClick() const { return FOnClick; }
    void SetOnClick(const TNotifyEvent &Value) { FOnClick = Value; }

    // Raises OnClick, as a click does.
    void Click();

private:
    QString FCaption;
    TNotifyEvent FOnClick;
};
