// corvane-screengrab: saves what an X display shows as a PNG (for the README's screenshot, taken
// under Xvfb by scripts/screenshot.sh).
//
//   corvane-screengrab OUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane-screengrab OUT.png\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "corvane-screengrab: no screen\n");
        return 1;
    }
    const QImage full = screen->grabWindow(0).toImage();
    // the windows only: the bare black screen right of and below them is cut off
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            if ((full.pixel(x, y) & 0xFFFFFFU) != 0) {
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    const QImage shot = full.copy(0, 0, right, bottom);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "corvane-screengrab: cannot grab the screen into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
