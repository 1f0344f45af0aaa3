// Reading drawings back from rendered images: how far two images differ around a point.
#pragma once
#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace corvane::test {

// Distance between two colours (sum of the channel differences).
inline int colourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The largest difference between two images in a small box around a point.
inline int differenceNear(const QImage& a, const QImage& b, QPoint at, int half = 2) {
    int most = 0;
    for (int y = at.y() - half; y <= at.y() + half; ++y) {
        for (int x = at.x() - half; x <= at.x() + half; ++x) {
            if (!a.rect().contains(x, y)) continue;
            most = std::max(most, colourDistance(a.pixel(x, y), b.pixel(x, y)));
        }
    }
    return most;
}

}  // namespace corvane::test
