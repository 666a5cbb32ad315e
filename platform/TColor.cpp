/*
 * Unpacks an RGB value with red in its lowest byte, and looks a negative one up in the application
 * palette at each call, so a result goes stale when the palette changes.
 */
#include "TColor.h"

#include <QGuiApplication>
#include <array>

namespace Graphics {

QColor ColorToQColor(TColor Color)
{
    const std::int32_t value = Color;
    if (value >= 0 && value <= 0xFFFFFF)
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    if (value < -110 || value > -1)
        return QColor(Qt::black);

    static constexpr std::array<QPalette::ColorRole, 16> roles = {
        QPalette::WindowText, QPalette::Button, QPalette::Light, QPalette::Midlight,
        QPalette::Dark, QPalette::Mid, QPalette::Text, QPalette::BrightText,
        QPalette::ButtonText, QPalette::Base, QPalette::Window, QPalette::Shadow,
        QPalette::Highlight, QPalette::HighlightedText, QPalette::Link, QPalette::LinkVisited,
    };
    static constexpr std::array<QPalette::ColorGroup, 3> groups = {
        QPalette::Active, QPalette::Disabled, QPalette::Inactive,
    };
    // For -11, n is 10: group 0, role 10, Window. For -110, n is 109: group 6 falls back to 0,
    // role 13, HighlightedText.
    const int n = -value - 1;
    const int group = n / 16 < int(groups.size()) ? n / 16 : 0;
    return QGuiApplication::palette().color(groups[group], roles[n % 16]);
}

} // namespace Graphics
