/*
 * Holds a font as separate values, which ToQFont combines, all but the colour, into a QFont. Each
 * setter stores a differing value before it calls Changed, so an OnChange handler already reads
 * the new state.
 */
#include "TFont.h"

#include <QFontInfo>

TFont::TFont(const QFont &Font, QObject *Parent)
    : TObject(Parent), FHeight(QFontInfo(Font).pixelSize()), FName(Font.family())
{
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TFont::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    Changed();
}

void TFont::SetName(const QString &Value)
{
    if (Value == FName)
        return;
    FName = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value)
{
    if (Value == FPitch)
        return;
    FPitch = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

QFont TFont::ToQFont() const
{
    QFont font(FName);
    // QFont refuses pixel sizes of zero or less, so a height of -12 becomes 1.
    font.setPixelSize(FHeight > 0 ? FHeight : 1);
    if (FPitch != fpDefault)
        font.setFixedPitch(FPitch == fpFixed);
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    return font;
}

void TFont::Assign(const QFont &Font)
{
    FName = Font.family();
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize returns -1.
    FHeight = QFontInfo(Font).pixelSize();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}
