// Prints what the program's window scaling measures, in the X server it runs
// in: the logical DPI, then the height and average character width of the
// window's font ("Helvetica", 13 pixels at 96 DPI). One line:
//   dpi=<n> height=<n> average=<n>
// Qt Widgets only, so that an expectation computed from it does not come from
// the code it checks.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    const int dpi = window.logicalDpiY();
    const int pixels = dpi == 96 ? 13 : int(std::lround(13.0 * dpi / 96));
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(pixels);
    font.setFixedPitch(false);
    const QFontMetrics metrics(font, &window);
    std::printf("dpi=%d height=%d average=%d\n", dpi, metrics.height(), metrics.averageCharWidth());
    return 0;
}
