#pragma once

#include <string>

// Sounds the alarm of Kind, on the calling thread:
// 0 starts aplay on mezamasi.wav beside the executable, in the background,
//   and returns at once;
// 1 rings the terminal bell five times, 500 ms apart (about two seconds);
// any other kind does nothing.
// Nothing of the outcome is tested or reported.
void SoundAlarm(int Kind);

// The sound file beside the executable ExeName; empty when ExeName has no
// directory part.
std::string SoundFilePath(const std::string &ExeName);
