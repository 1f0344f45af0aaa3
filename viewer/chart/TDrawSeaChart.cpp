// Redraw of the sea chart layer: sea background, land cells of the file chosen by the scale level
// (extra passes for views across the antimeridian), then the GEO names.
#include "TDrawSeaChart.h"

#include "GeoItemFile.h"
#include "SeaChartFile.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

namespace corvane {

QString TDrawSeaChart::coastlineFileFor(int level) {
    const float ring = scaleRow(level).ringInterval;
    if (ring <= 24.0f) return QStringLiteral("VWSC_Bin/Vexa_WorldSeaChart.bin");
    if (ring <= 200.0f) return QStringLiteral("VWSC_Bin/Vexa_WorldSeaChart_L.bin");
    return QStringLiteral("VWSC_Bin/Vexa_WorldSeaChart_LL.bin");
}

QString TDrawSeaChart::dataNotice(const RedrawStats& stats, const QString& missingText, const QString& damagedText) {
    switch (stats.fault) {
    case DataFault::None: return {};
    case DataFault::Missing: return QString(missingText).replace(QStringLiteral("%1"), stats.faultFile);
    case DataFault::Damaged: return QString(damagedText).replace(QStringLiteral("%1"), stats.faultFile);
    }
    return {};
}

void TDrawSeaChart::noteFault(DataFault fault, const QString& file) {
    if (stats_.fault == DataFault::None) {
        stats_.fault = fault;
        stats_.faultFile = file;
    }
}

TDrawSeaChart::TDrawSeaChart(const DisplayPalette& palette, QString programFolder)
    : palette_(palette), programFolder_(std::move(programFolder)) {
    Resize(1024, 1024);
}

void TDrawSeaChart::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (image_.width() != width || image_.height() != height) {
        image_ = QImage(width, height, QImage::Format_RGB32);
    }
    axis_.setSize(width, height);
}

void TDrawSeaChart::SetUserCalibration(bool enabled, double latShift, double lonShift) {
    userCalibration_ = enabled;
    userLat_ = latShift;
    userLon_ = lonShift;
}

TDrawSeaChart::Offsets TDrawSeaChart::offsets() const {
    Offsets o;
    if (!calibrationDisabled_) {
        o.lat = kBuiltInLatOffset;
        o.lon = kBuiltInLonOffset;
    }
    if (userCalibration_) {
        o.lat += userLat_;
        o.lon += userLon_;
    }
    return o;
}

void TDrawSeaChart::Redraw() {
    stats_ = RedrawStats{};
    placeNames_.clear();
    const Offsets off = offsets();
    image_.fill(palette_[PaletteRole::Sea]);
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);

    const QString rel = coastlineFileFor(axis_.scaleLevel);
    const QString path = programFolder_ + QLatin1Char('/') + rel;
    FileByteSource file(path.toStdString());
    SeaChartReader reader(file);
    if (!file.isOpen()) {
        noteFault(QFileInfo::exists(path) ? DataFault::Damaged : DataFault::Missing, rel);
    } else if (!reader.open()) {
        noteFault(DataFault::Damaged, rel);
    } else {
        stats_.coastlineFile = rel;
        const auto& h = reader.header();
        const double north = std::min(axis_.north, h.north);
        const double south = std::max(axis_.south, h.south);
        bool ok = true;
        const CAxisData saved = axis_;
        if (axis_.west < -180) {
            axis_.west += 360;       // longitudes west + 360 .. 180 land at the left of the view
            ok = drawCells(p, reader, saved.west + 360, 180, south, north, off);
            axis_ = saved;
        }
        if (ok && axis_.east > 180) {
            axis_.west -= 360;       // longitudes -180 .. east - 360 land at the right of the view
            axis_.east -= 360;
            ok = drawCells(p, reader, -180, saved.east - 360, south, north, off);
            axis_ = saved;
        }
        if (ok) ok = drawCells(p, reader, axis_.west, axis_.east, south, north, off);
        stats_.damaged = !ok;
        if (!ok) noteFault(DataFault::Damaged, rel);
    }
    drawGeoItems(p);
}

bool TDrawSeaChart::drawCells(QPainter& p, SeaChartReader& reader, double west, double east, double south,
                              double north, Offsets off) {
    const auto& h = reader.header();
    const CellRange range = reader.cellsOf(west, east, south, north);
    if (range.empty()) return true;
    const QColor land = palette_[PaletteRole::Land];
    const QPen coastPen(palette_[PaletteRole::Coast], 1);
    const double invScale = 1.0 / h.scale;

    // Buffers for one polygon, grown to the largest polygon and kept (no clearing per polygon).
    std::vector<QPoint> screen;  // every point of the polygon on the screen, converted once
    std::vector<QPoint> fill;
    std::vector<QPoint> stroke;
    // A polygon whose points all lie this far beyond one edge of the picture leaves no pixel on it.
    constexpr int kMargin = 4;
    const int width = image_.width();
    const int height = image_.height();
    const auto beyond = [&](int left, int right, int top, int bottom) {
        return right < -kMargin || left >= width + kMargin || bottom < -kMargin || top >= height + kMargin;
    };
    const auto sink = [&](std::span<const std::int32_t> ll) {
        const std::size_t n = ll.size() / 2;
        ++stats_.polygons;
        stats_.points += static_cast<long long>(n);
        if (n == 0) return;
        if (screen.size() < n) {
            screen.resize(n);
            fill.resize(n);
            stroke.resize(n + 1);
        }
        QPoint* const sc = screen.data();
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        for (std::size_t i = 0; i < n; ++i) {
            const ScreenPoint s = axis_.GeoToScreen(ll[2 * i + 1] * invScale + off.lon, ll[2 * i] * invScale + off.lat);
            sc[i] = QPoint(s.x, s.y);
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
        }
        if (beyond(minX, maxX, minY, maxY)) return;
        // Fill with every point, but a point on the pixel of the one before adds nothing and is
        // skipped, and so is the middle one of three points on one pixel row or column: the edges
        // either side lie on one line with no slope, so the rows and spans filled stay the same.
        QPoint* const fp = fill.data();
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const QPoint sp = sc[i];
            if (m >= 1 && fp[m - 1] == sp) continue;
            if (m >= 2) {
                const QPoint a = fp[m - 2];
                const QPoint b = fp[m - 1];
                if ((a.x() == b.x() && b.x() == sp.x()) || (a.y() == b.y() && b.y() == sp.y())) {
                    --m;
                    if (a == sp) continue;
                }
            }
            fp[m++] = sp;
        }
        if (m >= 3) {
            p.setPen(Qt::NoPen);
            p.setBrush(land);
            p.drawPolygon(fp, static_cast<int>(m), Qt::OddEvenFill);
        }
        // Outline over the points and the first point once more: the first point, a point repeating
        // the previous one and the point after such a repeat start a new stroke (pen up). A point
        // on the pixel of the one before is left out of the stroke.
        p.setPen(coastPen);
        p.setBrush(Qt::NoBrush);
        QPoint* const st = stroke.data();
        std::size_t len = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
        // A stroke wholly beyond one edge of the picture leaves no pixel on it and is not drawn.
        const auto drawStroke = [&] {
            if (len >= 2 && !beyond(left, right, top, bottom)) p.drawPolyline(st, static_cast<int>(len));
        };
        // A point as it is in the file (latitude and longitude words together), for the repeats.
        const auto word = [&](std::size_t i) {
            std::uint64_t w = 0;
            std::memcpy(&w, ll.data() + 2 * i, sizeof w);
            return w;
        };
        std::uint64_t previous = 0;  // the point before, and the one before that, as in the file
        std::uint64_t beforePrevious = 0;
        for (std::size_t i = 0; i <= n; ++i) {
            const std::size_t k = i == n ? 0 : i;
            const std::uint64_t here = word(k);
            const bool start = i == 0 || here == previous || (i >= 2 && previous == beforePrevious);
            beforePrevious = previous;
            previous = here;
            const QPoint sp = sc[k];
            if (start) {
                drawStroke();
                st[0] = sp;
                len = 1;
                left = right = sp.x();
                top = bottom = sp.y();
            } else if (st[len - 1] != sp) {
                st[len++] = sp;
                left = std::min(left, sp.x());
                right = std::max(right, sp.x());
                top = std::min(top, sp.y());
                bottom = std::max(bottom, sp.y());
            }
        }
        drawStroke();
    };

    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int col = range.firstColumn; col <= range.lastColumn; ++col) {
            std::uint32_t offset = 0;
            switch (reader.cellEntry(row, col, offset)) {
            case SeaChartReader::Entry::Sea:
                break;
            case SeaChartReader::Entry::Land: {
                ++stats_.cells;
                const double cw = h.west + col * h.cellWidth + off.lon;
                const double cn = h.north - row * h.cellHeight + off.lat;
                const ScreenPoint a = axis_.GeoToScreen(cw, cn);
                const ScreenPoint b = axis_.GeoToScreen(cw + h.cellWidth, cn - h.cellHeight);
                p.setPen(Qt::NoPen);
                p.fillRect(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)), land);
                break;
            }
            case SeaChartReader::Entry::Record:
                ++stats_.cells;
                if (!reader.readRecord(offset, sink)) return false;
                break;
            case SeaChartReader::Entry::Error:
                return false;
            }
        }
    }
    return true;
}

void TDrawSeaChart::drawGeoItems(QPainter& p) {
    const QString rel = QStringLiteral("GEO_Bin/GEO_Item.bin");
    const QString path = programFolder_ + QLatin1Char('/') + rel;
    FileByteSource file(path.toStdString());
    GeoHeader header;
    if (!file.isOpen()) {
        noteFault(QFileInfo::exists(path) ? DataFault::Damaged : DataFault::Missing, rel);
        return;
    }
    if (!readGeoHeader(file, header)) {
        noteFault(DataFault::Damaged, rel);
        return;
    }
    const int level = axis_.scaleLevel;
    const auto items = collectGeoItems(file, header, GeoViewBox{axis_.west, axis_.east, axis_.south, axis_.north},
                                       level, language_);
    const auto shown = declutterGeoItems(items, level);
    stats_.geoItems = static_cast<int>(items.size());

    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = p.font();
    // The ascent of each of the three fonts the names use, measured once a redraw (the font
    // lookup behind a QFontMetrics costs more than drawing the name).
    std::array<int, 3> ascents{-1, -1, -1};  // minor, major at level 0 and 1, major above
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!shown[i]) continue;
        const GeoItem& item = items[i];
        ++stats_.geoShown;
        const int cls = item.itemClass();
        const bool major = item.category() == 0;
        font.setPointSize(major ? (level <= 1 ? 8 : 10) : 8);
        font.setBold(major);
        p.setFont(font);
        const QColor colour = palette_.at(static_cast<int>(PaletteRole::Geo0) + std::min(cls, 6));
        p.setPen(QPen(colour, major ? 2 : 1));
        const double lon = axis_.UnwrapLongitudeOutside(static_cast<double>(item.lon) / header.lonScale);
        const double lat = static_cast<double>(item.lat) / header.latScale;
        const ScreenPoint s = axis_.GeoToScreen(lon, lat);
        const QString text = QString::fromUtf8(item.name.data(), static_cast<qsizetype>(item.name.size()));
        placeNames_.push_back(PlaceName{text, s.x, s.y});
        int& ascent = ascents[!major ? 0 : level <= 1 ? 1 : 2];
        if (ascent < 0) ascent = QFontMetrics(font).ascent();
        if (cls >= 1 && cls <= 3) {
            p.drawText(QPoint(s.x - 10, s.y - 10 + ascent), text);
        } else {
            if (cls == 4) p.drawEllipse(QPoint(s.x, s.y), 4, 4);
            p.drawEllipse(QPoint(s.x, s.y), 2, 2);
            p.drawText(QPoint(s.x + 5, s.y - 7 + ascent), text);
        }
    }
}

}  // namespace corvane
