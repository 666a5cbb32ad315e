#include "SysUtils.h"

#include <chrono>
#include <thread>
#include <unistd.h>

std::string ExtractFilePath(const std::string &Path)
{
    const std::string::size_type slash = Path.rfind('/');
    return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

void Beep()
{
    static const char bell = '\a';
    int fd = -1;
    if (isatty(STDERR_FILENO))
        fd = STDERR_FILENO;
    else if (isatty(STDOUT_FILENO))
        fd = STDOUT_FILENO;
    if (fd >= 0) {
        // Straight to the descriptor, past stdio's buffers; a failed bell is passed over.
        [[maybe_unused]] const ssize_t written = write(fd, &bell, 1);
    }
}

void Sleep(unsigned Milliseconds)
{
    // sleep_for waits a relative time (nanosleep), which also works where the clock is faked.
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

namespace {
std::time_t (*gClock)() = nullptr;
}

std::time_t WallClock()
{
    return gClock ? gClock() : std::time(nullptr);
}

void SetWallClock(std::time_t (*Clock)())
{
    gClock = Clock;
}
