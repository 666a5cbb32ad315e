#pragma once

#include "TColor.h"
#include "TObject.h"

#include <QFont>
#include <functional>

// A control's font, as a window description sets it: Font.Name, Font.Height ...
class TFont : public TObject
{
    Q_OBJECT
    Q_PROPERTY(Graphics::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(TFontPitch Pitch READ Pitch WRITE SetPitch)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
public:
    enum TFontPitch { fpDefault, fpVariable, fpFixed };
    Q_ENUM(TFontPitch)
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    // Starts as Font, with black text.
    explicit TFont(const QFont &Font, QObject *Parent);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The height in pixels.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    QString Name() const { return FName; }
    void SetName(const QString &Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    QFont ToQFont() const;
    // Takes the family and pixel height of Font, without OnChange.
    void Assign(const QFont &Font);

    // Called after every change of a value.
    std::function<void()> OnChange;

private:
    void Changed();

    TColor FColor = clBlack;
    int FHeight;
    QString FName;
    TFontPitch FPitch = fpDefault;
    TFontStyles FStyle;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)
