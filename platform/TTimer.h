#pragma once

#include "Events.h"
#include "TComponent.h"

#include <QTimer>

// A repeating timer. A new timer is enabled, with an Interval of 1000 ms.
// Switching it on starts it so that the first tick comes one full Interval
// later; switching it on while it runs changes nothing; switching it off stops it.
class TTimer : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(TNotifyEvent OnTimer READ OnTimer WRITE SetOnTimer)
    // Where the timer sat on the form at design time; nothing reads it.
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
public:
    explicit TTimer(TComponent *AOwner);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int Interval() const { return FInterval; }
    // A running timer starts its period anew.
    void SetInterval(int Value);
    TNotifyEvent OnTimer() const { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent &Value) { FOnTimer = Value; }
    int Left() const { return FLeft; }
    void SetLeft(int Value) { FLeft = Value; }
    int Top() const { return FTop; }
    void SetTop(int Value) { FTop = Value; }

    // True while a tick is pending.
    bool Running() const { return FTimer.isActive(); }
    // One tick: raises OnTimer.
    void Timer();

private:
    void UpdateTimer();

    QTimer FTimer;
    bool FEnabled = true;
    int FInterval = 1000;
    TNotifyEvent FOnTimer;
    int FLeft = 0;
    int FTop = 0;
};
