// Renders the program's display control as the main window holds it, to a
// PNG, so that a test can compare a screenshot of the running program with
// what the display must show:
//   e2e_lcd_reference <out.png> <value> <digits> <display colour> <window colour> <width> <height>
// Colours are #rrggbb or "background" for the style's window colour.
// Runs on the platform given by QT_QPA_PLATFORM, normally the same X server as
// the program under test, so that style and palette are the same.
#include "Platform.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

namespace {

TColor ParseColor(const char *Text)
{
    if (QByteArray(Text) == "background")
        return clBackground;
    const QColor color(QString::fromLatin1(Text));
    if (!color.isValid()) {
        std::fprintf(stderr, "e2e_lcd_reference: not a colour: %s\n", Text);
        std::exit(2);
    }
    return TColor(color.red() | color.green() << 8 | color.blue() << 16);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: %s out.png value digits display-colour window-colour width height\n",
                     argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // As the window description makes it: a form with its own black font
    // colour, and the display placed in it with its own colour.
    TForm form(nullptr);
    form.Font()->SetColor(clBlack);
    form.SetColor(ParseColor(argv[5]));
    auto *lcd = new TLCDNumber(&form);
    lcd->SetParent(&form);
    lcd->SetBounds(0, 0, std::atoi(argv[6]), std::atoi(argv[7]));
    lcd->SetColor(ParseColor(argv[4]));
    lcd->SetDigits(std::atoi(argv[3]));
    lcd->SetValue(QString::fromUtf8(argv[2]));
    const QImage image = lcd->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "e2e_lcd_reference: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
