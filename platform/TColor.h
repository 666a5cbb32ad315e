#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <cstdint>

namespace Graphics {
Q_NAMESPACE

// A colour as the program names it: a value of 0 or more is 0x00BBGGRR; a value
// from -1 to -110 names a role of the application's palette (see ColorToQColor).
// The named values below are the ones a window description may use by name.
enum TColor : std::int32_t {
    clBlack = 0x000000,
    clRed = 0x0000FF,
    clGreen = 0x008000,
    clBlue = 0xFF0000,
    clTeal = 0x808000,
    clBackground = -11, // the Window role of the palette's normal group
};
Q_ENUM_NS(TColor)

// The colour TColor stands for, now. RGB values map directly. A palette colour
// -n (1 <= n <= 110) is role (n - 1) % 16, in the order Foreground, Button,
// Light, Midlight, Dark, Mid, Text, BrightText, ButtonText, Base, Background,
// Shadow, Highlight, HighlightedText, Link, LinkVisited, of group (n - 1) / 16
// (normal, disabled, inactive; higher groups count as normal) of
// QApplication::palette(). Anything else is black.
QColor ColorToQColor(TColor Color);

} // namespace Graphics

using Graphics::TColor;
using Graphics::clBackground;
using Graphics::clBlack;
using Graphics::clBlue;
using Graphics::clGreen;
using Graphics::clRed;
using Graphics::clTeal;
