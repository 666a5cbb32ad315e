#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The colour covering most of what Widget paints: its background, since text,
// frames and segments take only thin lines.
QColor ShownColour(QWidget *Widget);

// The window's idle colour: the Window role of the application palette.
QColor IdleWindowColour();
inline QString IdleWindow()
{
    return IdleWindowColour().name();
}

// The looks' other colours, by name.
const QString kRed = QColor(0xff, 0x00, 0x00).name();
const QString kTeal = QColor(0x00, 0x80, 0x80).name();
const QString kBlue = QColor(0x00, 0x00, 0xff).name();
const QString kGreen = QColor(0x00, 0x80, 0x00).name();
const QString kBlack = QColor(0x00, 0x00, 0x00).name();
