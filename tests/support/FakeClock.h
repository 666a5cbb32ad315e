#pragma once

#include <ctime>

// A wall clock that stands still until the test moves it. While one exists it
// replaces the program's clock (WallClock()); destroying it restores time().
class FakeClock
{
public:
    explicit FakeClock(std::time_t Now = 1700000000);
    ~FakeClock();
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    void Set(std::time_t Now);
    void Advance(std::time_t Seconds);
    std::time_t Now() const;
};
