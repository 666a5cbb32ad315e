#include "TTimer.h"

TTimer::TTimer(TComponent *AOwner) : TComponent(AOwner)
{
    // Qt's default coarse timer may fire up to 5 % early; ticks must come a
    // full interval apart.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TTimer::Timer);
    UpdateTimer();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return; // QTimer::start would restart a running timer
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(int Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    if (FEnabled && FInterval > 0)
        FTimer.start(FInterval); // a full interval from now, running or not
    else
        FTimer.stop();
}

void TTimer::Timer()
{
    DispatchEvent(FOnTimer, this);
}
