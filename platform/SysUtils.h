#pragma once

#include <ctime>
#include <string>

// The directory part of Path: everything up to and including its last "/";
// empty when Path holds no "/".
std::string ExtractFilePath(const std::string &Path);

// One bell: the byte 7 to standard error when it is a terminal, else to standard
// output when that is one, else nowhere. One unbuffered write; its result is ignored.
void Beep();

// Pauses the calling thread for Milliseconds.
void Sleep(unsigned Milliseconds);

// Whole wall-clock seconds since the epoch, as time(nullptr) gives them.
std::time_t WallClock();

// Replaces the wall clock, so that tests move time instead of waiting for it.
// nullptr restores time(nullptr).
void SetWallClock(std::time_t (*Clock)());
