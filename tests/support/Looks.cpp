/*
 * Finds a widget's dominant colour by rendering it to an image and counting pixels per colour.
 */
#include "Looks.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QWidget>

QColor ShownColour(QWidget *Widget)
{
    const QImage image = Widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        // Alpha is forced to opaque so that pixels differing only in alpha count as one colour.
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

QColor IdleWindowColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}
