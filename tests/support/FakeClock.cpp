/*
 * Feeds the program a settable time through ReadFake; as a plain function it sees no object, so
 * all instances share gNow.
 */
#include "FakeClock.h"

#include "SysUtils.h"

namespace {
std::time_t gNow = 0;
std::time_t ReadFake()
{
    return gNow;
}
} // namespace

FakeClock::FakeClock(std::time_t Now)
{
    gNow = Now;
    SetWallClock(ReadFake);
}

FakeClock::~FakeClock()
{
    SetWallClock(nullptr);
}

void FakeClock::Set(std::time_t Now)
{
    gNow = Now;
}

void FakeClock::Advance(std::time_t Seconds)
{
    gNow += Seconds;
}

std::time_t FakeClock::Now() const
{
    return gNow;
}
