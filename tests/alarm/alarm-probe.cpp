// alarm-probe [--elapsed FILE] [--linger] KIND...
//
// Sounds the alarm once for each KIND, in turn, as that many expiries would,
// and exits 0. It writes nothing to standard output or standard error itself,
// so whatever shows there is the alarm's. Tests copy it elsewhere to choose
// the directory the alarm looks in for its sound file.
//
// With --elapsed, the milliseconds each call took go to FILE, one line per
// call: timing inside the process keeps its start-up, slow on a loaded
// machine, out of the bounds. FILE is opened only after the calls, so the
// player never sees it, and appears whole (it is written under another name
// and renamed), so it also tells that the calls are done.
//
// With --linger, the probe then stays until its standard input ends, as the
// timer stays after an alarm: a player that is its child, or a zombie left
// behind, shows only while the probe lives.
#include "SoundAlarm.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    const char *elapsedFile = nullptr;
    bool linger = false;
    std::vector<int> kinds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--elapsed") == 0 && i + 1 < argc) {
            elapsedFile = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--linger") == 0) {
            linger = true;
            continue;
        }
        char *end = nullptr;
        errno = 0;
        const long kind = std::strtol(argv[i], &end, 10);
        if (*argv[i] == '\0' || *end != '\0' || errno != 0 || kind < -2147483648L || kind > 2147483647L) {
            std::fprintf(stderr, "alarm-probe: not a kind: %s\n", argv[i]);
            return 2;
        }
        kinds.push_back(int(kind));
    }
    if (kinds.empty()) {
        std::fprintf(stderr, "usage: alarm-probe [--elapsed FILE] [--linger] KIND...\n");
        return 2;
    }

    std::vector<double> milliseconds;
    for (const int kind : kinds) {
        const auto begin = std::chrono::steady_clock::now();
        SoundAlarm(kind);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
        milliseconds.push_back(took.count());
    }

    if (elapsedFile) {
        const std::string partial = std::string(elapsedFile) + ".partial";
        std::FILE *out = std::fopen(partial.c_str(), "w");
        if (!out) {
            std::perror(partial.c_str());
            return 2;
        }
        for (const double ms : milliseconds)
            std::fprintf(out, "%.3f\n", ms);
        if (std::fclose(out) != 0 || std::rename(partial.c_str(), elapsedFile) != 0) {
            std::perror(elapsedFile);
            return 2;
        }
    }
    if (linger) {
        char buffer[256];
        ssize_t got;
        do
            got = read(STDIN_FILENO, buffer, sizeof buffer);
        while (got > 0 || (got < 0 && errno == EINTR));
    }
    return 0;
}
