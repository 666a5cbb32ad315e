// The floor: Ploxa Timer's window built by hand on plain Qt Widgets, with no
// window description and no class-library layer. It does the work the program
// does at start-up and on each tick, and nothing else, so that the benchmark
// shows what the layer costs on top of Qt itself.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLCDNumber>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

void Paint(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Color);
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QColor idle = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Ploxa Timer"));
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(13);
    font.setFixedPitch(false);
    window.setFont(font);
    Paint(&window, idle);

    // Positions are given for a font of 15 px text height and 7 px average
    // character width, and scaled by what this font measures, as the program does.
    const QFontMetrics metrics(font, &window);
    const double sy = metrics.height() / 15.0;
    const double sx = metrics.averageCharWidth() / 7.0;
    auto at = [&](int x, int y, int w, int h) {
        return QRect(int(std::lround(x * sx)), int(std::lround(y * sy)), int(std::lround(w * sx)),
                     int(std::lround(h * sy)));
    };
    // The window's place on the screen is not scaled; its size is.
    const QRect size = at(0, 0, 275, 112);
    window.setGeometry(192, 132, size.width(), size.height());

    auto *lcd = new QLCDNumber(&window);
    lcd->setGeometry(at(12, 40, 101, 31));
    lcd->setSegmentStyle(QLCDNumber::Outline);
    lcd->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lcd->setLineWidth(2);
    lcd->setDigitCount(4);
    QPalette segments = lcd->palette();
    segments.setColor(QPalette::Light, Qt::white);
    segments.setColor(QPalette::Dark, QColor(0xc8, 0xc8, 0xc8));
    lcd->setPalette(segments);
    Paint(lcd, Qt::black);
    lcd->display(QStringLiteral("3:00"));

    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int minutes = 1; minutes <= 60; ++minutes)
        combo->addItem(QStringLiteral("%1min").arg(minutes));
    combo->setCurrentIndex(2);
    QRect comboBounds = at(12, 12, 101, 23);
    comboBounds.setHeight(metrics.height() + 8);
    combo->setGeometry(comboBounds);

    auto *button = new QPushButton(QStringLiteral("START"), &window);
    button->setGeometry(at(20, 76, 85, 25));

    auto *group = new QGroupBox(&window);
    group->setGeometry(at(132, 8, 113, 93));
    auto *column = new QVBoxLayout(group);
    for (const char *word : {"wav", "beep", "no sound"}) {
        auto *radio = new QRadioButton(QLatin1String(word) + QString(16, QLatin1Char(' ')), group);
        column->addWidget(radio);
    }
    static_cast<QRadioButton *>(column->itemAt(0)->widget())->setChecked(true);

    QWidget::setTabOrder(button, combo);
    QWidget::setTabOrder(combo, group);
    button->setFocus();

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(100);
    std::time_t start = 0;
    bool running = false;

    auto stop = [&] {
        timer.stop();
        Paint(&window, idle);
        Paint(lcd, Qt::black);
        combo->setEnabled(true);
        button->setText(QStringLiteral("START"));
        running = false;
    };
    QObject::connect(button, &QPushButton::clicked, [&] {
        if (running)
            return stop();
        start = std::time(nullptr);
        Paint(&window, Qt::blue);
        Paint(lcd, Qt::darkGreen);
        button->setText(QStringLiteral("STOP"));
        timer.start();
        combo->setEnabled(false);
        running = true;
    });
    // As in the program: off on entry, on again at the end, so that ticks come
    // one interval plus the handler's time apart.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timer.stop();
        const long length = (combo->currentIndex() + 1) * 60L;
        const long left = length - long(std::time(nullptr) - start);
        char text[32];
        std::snprintf(text, sizeof text, "%ld:%02ld", left > 0 ? left / 60 : 0, left > 0 ? left % 60 : 0);
        lcd->display(QString::fromLatin1(text));
        if (left > 0)
            return timer.start();
        Paint(&window, Qt::red);
        Paint(lcd, QColor(0, 0x80, 0x80));
        button->setText(QStringLiteral("START"));
        combo->setEnabled(true);
        running = false;
    });

    window.show();
    return app.exec();
}
