#include "TLCDNumber.h"

#include <QLCDNumber>
#include <algorithm>

namespace {
// QLCDNumber holds at most this many cells.
constexpr int kMostCells = 99;
}

TLCDNumber::TLCDNumber(TComponent *AOwner) : TControl(AOwner, new QLCDNumber)
{
    QLCDNumber *lcd = Lcd();
    lcd->setMode(QLCDNumber::Dec);
    lcd->setSegmentStyle(QLCDNumber::Outline);
    lcd->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lcd->setLineWidth(2);
    lcd->setFocusPolicy(Qt::NoFocus);
    Display();
}

QLCDNumber *TLCDNumber::Lcd() const
{
    return static_cast<QLCDNumber *>(Handle());
}

void TLCDNumber::SetValue(const QString &Text)
{
    FValue = Text;
    Display();
}

void TLCDNumber::SetDigits(int Count)
{
    Count = std::clamp(Count, 1, kMostCells);
    if (Count == FDigits)
        return;
    FDigits = Count;
    Display();
}

int TLCDNumber::ShownCells() const
{
    return Lcd()->digitCount();
}

void TLCDNumber::Display()
{
    // The layer keeps the text itself: QLCDNumber::setDigitCount pads or cuts
    // its buffer instead of showing the text again, and a text longer than the
    // cells would keep only its rightmost characters ("62:30" in four cells
    // reads "2:30"), so a longer text gets the cells it needs.
    QLCDNumber *lcd = Lcd();
    const int cells = std::min(std::max(FDigits, int(FValue.size())), kMostCells);
    if (cells != lcd->digitCount())
        lcd->setDigitCount(cells);
    lcd->display(FValue);
    // Qt would report the numeric value ("0" for "3:00"). Set only when it
    // changes: each setting is announced to assistive technology.
    if (lcd->accessibleName() != FValue)
        lcd->setAccessibleName(FValue);
}

QPalette TLCDNumber::OwnPalette() const
{
    // Outlined segments are drawn in the Light and Dark roles; derived from a
    // dark background they would vanish into it, so they are set to stay
    // plainly legible on every colour the display takes.
    QPalette palette = TControl::OwnPalette();
    palette.setColor(QPalette::Light, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Dark, QColor(0xc8, 0xc8, 0xc8));
    return palette;
}
