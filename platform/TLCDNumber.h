#pragma once

#include "TControl.h"

class QLCDNumber;

// An LCD display that shows Value, as text, in Digits character cells (a
// colon takes a cell of its own), with outlined segments in an embossed
// frame, at a fixed size.
class TLCDNumber : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(int Digits READ Digits WRITE SetDigits)
public:
    explicit TLCDNumber(TComponent *AOwner);

    QString Value() const { return FValue; }
    // Stores the text and shows it again, also when it is unchanged.
    void SetValue(const QString &Text);
    int Digits() const { return FDigits; }
    // Changes the number of cells and shows the current Value again in them.
    void SetDigits(int Count);
    // The cells on screen: Digits, or as many as a longer Value needs.
    int ShownCells() const;

protected:
    QPalette OwnPalette() const override;

private:
    void Display();
    QLCDNumber *Lcd() const;

    QString FValue;
    int FDigits = 4;
};
