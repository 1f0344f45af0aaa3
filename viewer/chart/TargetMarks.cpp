// Course predictors, CPA points and name labels on the chart.
#include "TargetMarks.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ChartWidget.h"
#include "Geodesy.h"
#include "TargetTable.h"
#include "settings/ViewerSettings.h"
#include "texts/LangTexts.h"

namespace corvane {
namespace {

constexpr int kLabelGap = 2;          // pixels between a symbol's box and its label
constexpr int kCpaMarkRadius = 4;
// Below this many pixels per nautical mile the symbols crowd each other: labels are left out
// where they would overlap one already placed (always), and a view this wide has no room for them.
constexpr double kLabelMinPxPerNm = 0.5;

bool isAircraft(const TargetRecord& t) { return t.targetKind() == TargetKind::SarAircraft; }

QPoint screenOf(const CAxisData& axis, double lon, double lat) {
    const ScreenPoint s = axis.GeoToScreen(lon, lat);
    return {s.x, s.y};
}

// A point moved from `from` (already unwrapped into the view): the same shift in longitude, so a
// vector across the antimeridian stays one short line.
QPoint screenBeside(const CAxisData& axis, double fromLon, const GeoPosition& from, const GeoPosition& to) {
    return screenOf(axis, fromLon + (to.lon - from.lon), to.lat);
}

// A CPA mark: a circle of kCpaMarkRadius, filled (the target) or open (the own ship).
QImage cpaMark(const QColor& colour, bool filled) {
    const int size = 2 * kCpaMarkRadius + 4;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 2));
    p.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(size / 2.0, size / 2.0), kCpaMarkRadius, kCpaMarkRadius);
    return image;
}

}  // namespace

bool hasCourseToDraw(const TargetRecord& t, bool aircraft) {
    const float most = aircraft ? 1022.0F : 102.2F;
    return t.cog >= 0.0F && t.cog < 360.0F && t.sog >= kPredictorMinSog && t.sog <= most;
}

GeoPosition deadReckon(double lon, double lat, double sog, double cog, double minutes) {
    const LonLat at = reckonFlat(lon, lat, sog, cog, minutes / 60.0);
    return GeoPosition{at.lon, at.lat};
}

std::optional<CpaPoint> cpaPoint(const TargetRecord& t, double ownLon, double ownLat, double ownSog, double ownCog) {
    if (!positionValid(t.longitude, t.latitude) || !(std::abs(ownLon) <= 180) || !(std::abs(ownLat) <= 90)) {
        return std::nullopt;
    }
    if (!motionValid(t.sog, t.cog) || !(t.tcpa > 0.0F) || !(t.cpa >= 0.0F)) return std::nullopt;
    const double minutes = t.tcpa;
    return CpaPoint{deadReckon(t.longitude, t.latitude, t.sog, t.cog, minutes),
                    deadReckon(ownLon, ownLat, ownSog, ownCog, minutes)};
}

QString targetLabel(const TargetRecord& t) {
    // Six-bit names are padded with '@' or spaces; a crew member's name from the MOB list is UTF-8.
    const std::size_t length = strnlen(t.name.data(), t.name.size());
    QString name = QString::fromUtf8(t.name.data(), static_cast<qsizetype>(length));
    const qsizetype at = name.indexOf(QLatin1Char('@'));
    if (at >= 0) name.truncate(at);
    name = name.trimmed();
    return name.isEmpty() ? QString::asprintf("%09u", static_cast<unsigned>(t.mmsi)) : name;
}

TargetMarks::TargetMarks(ChartWidget& chart, const TargetTable& table, ViewerSettings& settings, const LangTexts& texts,
                         QObject* parent)
    : QObject(parent), chart_(chart), table_(table), settings_(settings), texts_(texts) {
    // Everything under the symbols: a label or a vector never hides a ship.
    chart_.chart().SetTargetPainters(
        [this](QPainter& p, const CAxisData& a) {
            paintUnder(p, a);
            paintLabels(p, a);
        },
        {});
}

void TargetMarks::placeIn(QMenu* viewMenu) {
    mnuPredictors_ = viewMenu->addMenu(QString());
    mnuPredictors_->setObjectName(QStringLiteral("mnuPredictors"));
    auto* group = new QActionGroup(this);
    for (std::size_t i = 0; i < std::size(kPredictorLengths); ++i) {
        QAction* a = mnuPredictors_->addAction(QString());
        a->setCheckable(true);
        a->setObjectName(QStringLiteral("mnuPredictors%1").arg(kPredictorLengths[i]));
        group->addAction(a);
        const int minutes = kPredictorLengths[i];
        connect(a, &QAction::triggered, this, [this, minutes] { setPredictorMinutes(minutes); });
        mnuPredictorItems_[i] = a;
    }
    mnuLabels_ = viewMenu->addAction(QString());
    mnuLabels_->setObjectName(QStringLiteral("mnuNameLabels"));
    mnuLabels_->setCheckable(true);
    connect(mnuLabels_, &QAction::triggered, this, &TargetMarks::setLabelsShown);
    setPredictorMinutes(settings_.predictorMinutes);
    setLabelsShown(settings_.nameLabels);
    retranslate();
}

void TargetMarks::retranslate() {
    if (mnuPredictors_ == nullptr) return;
    auto t = [this](const char* key) { return texts_.text("TARGET_QUERY", key); };
    mnuPredictors_->setTitle(t("Predictors"));
    const char* keys[] = {"Predictors_Off", "Predictors_3", "Predictors_6", "Predictors_12"};
    static_assert(std::size(keys) == std::size(kPredictorLengths));
    for (std::size_t i = 0; i < std::size(keys); ++i) mnuPredictorItems_[i]->setText(t(keys[i]));
    mnuLabels_->setText(t("Name_Labels"));
}

bool TargetMarks::setPredictorMinutes(int minutes) {
    const auto* end = std::end(kPredictorLengths);
    const auto* it = std::find(std::begin(kPredictorLengths), end, minutes);
    if (it == end) return false;
    settings_.predictorMinutes = minutes;
    const auto i = static_cast<std::size_t>(it - std::begin(kPredictorLengths));
    if (mnuPredictorItems_[i] != nullptr) mnuPredictorItems_[i]->setChecked(true);
    chart_.update();
    return true;
}

int TargetMarks::predictorMinutes() const { return settings_.predictorMinutes; }

void TargetMarks::setLabelsShown(bool on) {
    settings_.nameLabels = on;
    if (mnuLabels_ != nullptr) mnuLabels_->setChecked(on);
    if (!on) placed_.clear();
    chart_.update();
}

bool TargetMarks::labelsShown() const { return settings_.nameLabels; }

void TargetMarks::ownMotion(double& sog, double& cog) const {
    const TargetRecord& own = table_.slots[0];
    if (own.ownPositionValid != 0 && motionValid(own.sog, own.cog) && own.cog < 360.0F) {
        sog = own.sog;
        cog = own.cog;
    } else {
        sog = 0;   // no fix with a course: the own ship is taken as standing where it is
        cog = 0;
    }
}

void TargetMarks::paintUnder(QPainter& p, const CAxisData& axis) {
    const TPaintChart& chart = chart_.chart();
    const DisplayPalette& palette = chart.palette();
    const int minutes = settings_.predictorMinutes;
    const double ownLon = chart.ownLon();
    const double ownLat = chart.ownLat();
    double ownSog = 0;
    double ownCog = 0;
    ownMotion(ownSog, ownCog);
    const std::size_t count = std::min<std::size_t>(table_.count, static_cast<std::size_t>(chart.symbolCount()));
    const QRect room(-axis.width, -axis.height, 3 * axis.width, 3 * axis.height);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    if (minutes > 0) {
        // Targets: a line from the position to where the course and speed take it. A lost target
        // is drawn where it was last heard, with no course that would make it look alive.
        // Hundreds of thin lines: drawn without antialiasing, which costs more than all of them.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(palette[PaletteRole::Line], 1, Qt::SolidLine, Qt::FlatCap));
        for (std::size_t slot = 1; slot < count; ++slot) {
            const int s = static_cast<int>(slot);
            if (!chart.symbolVisible(s) || chart.symbol(s).flag(SymbolFlag::Lost)) continue;
            const TargetRecord& t = table_.slots[slot];
            if (!positionValid(t.longitude, t.latitude) || !hasCourseToDraw(t, isAircraft(t))) continue;
            const GeoPosition from{t.longitude, t.latitude};
            const double lon = axis.UnwrapLongitude(from.lon);
            const QPoint a = screenOf(axis, lon, from.lat);
            const QPoint b = screenBeside(axis, lon, from, deadReckon(from.lon, from.lat, t.sog, t.cog, minutes));
            if (a != b && (room.contains(a) || room.contains(b))) p.drawLine(a, b);
        }
        const TargetRecord& own = table_.slots[0];
        if (ownSog >= kPredictorMinSog && std::abs(ownLon) <= 180 && std::abs(ownLat) <= 90 &&
            hasCourseToDraw(own, false)) {
            const GeoPosition from{ownLon, ownLat};
            const double lon = axis.UnwrapLongitude(ownLon);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(palette[PaletteRole::Navy], 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(screenOf(axis, lon, ownLat), screenBeside(axis, lon, from, deadReckon(ownLon, ownLat, ownSog, ownCog, minutes)));
        }
    }
    // Dangerous targets: both ships at the closest approach, joined, and the way there dashed.
    // Gathered first and drawn in one go per kind: a change of pen per target costs more than
    // the drawing.
    std::vector<QLine> ways;
    std::vector<QLine> joins;
    for (std::size_t slot = 1; slot < count; ++slot) {
        const int s = static_cast<int>(slot);
        if (!chart.symbolVisible(s) || !chart.symbol(s).flag(SymbolFlag::Dangerous)) continue;
        const TargetRecord& t = table_.slots[slot];
        const std::optional<CpaPoint> cpa = cpaPoint(t, ownLon, ownLat, ownSog, ownCog);
        if (!cpa) continue;
        const GeoPosition targetNow{t.longitude, t.latitude};
        const double targetLon = axis.UnwrapLongitude(targetNow.lon);
        const QPoint tCpa = screenBeside(axis, targetLon, targetNow, cpa->target);
        const GeoPosition ownNow{ownLon, ownLat};
        const double ownUnwrapped = axis.UnwrapLongitude(ownLon);
        const QPoint oCpa = screenBeside(axis, ownUnwrapped, ownNow, cpa->own);
        if (!room.contains(tCpa) && !room.contains(oCpa)) continue;
        ways.emplace_back(screenOf(axis, targetLon, targetNow.lat), tCpa);
        ways.emplace_back(screenOf(axis, ownUnwrapped, ownLat), oCpa);
        joins.emplace_back(tCpa, oCpa);
    }
    if (!joins.empty()) {
        const QColor alert = palette[PaletteRole::Alert];
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(alert, 1, Qt::DashLine));
        p.drawLines(ways.data(), static_cast<int>(ways.size()));
        p.setPen(QPen(alert, 2));
        p.drawLines(joins.data(), static_cast<int>(joins.size()));
        // The marks are small pictures painted once: smooth circles stroked anew for every target
        // cost more than the rest of the chart.
        const QImage targetMark = cpaMark(alert, true);
        const QImage ownMark = cpaMark(alert, false);
        const QPoint half(targetMark.width() / 2, targetMark.height() / 2);
        for (const QLine& j : joins) {
            p.drawImage(j.p1() - half, targetMark);   // the target there
            p.drawImage(j.p2() - half, ownMark);      // the own ship there
        }
    }
    p.restore();
}

void TargetMarks::paintLabels(QPainter& p, const CAxisData& axis) {
    placed_.clear();
    if (!settings_.nameLabels) return;
    const TPaintChart& chart = chart_.chart();
    const LocalScale scale = localScale(static_cast<float>(axis.centreLon), static_cast<float>(axis.centreLat));
    if (scale.nmPerDegreeLat > 0 && axis.pxPerDegLat / scale.nmPerDegreeLat < kLabelMinPxPerNm) return;
    const std::size_t count = std::min<std::size_t>(table_.count, static_cast<std::size_t>(chart.symbolCount()));
    const QFontMetrics metrics = p.fontMetrics();
    const QRect view(0, 0, axis.width, axis.height);
    p.save();
    p.setPen(chart.palette()[PaletteRole::Line]);
    // Each label right of its symbol's box; one that would cover a label already placed, or lie
    // outside the view, is left out (the hover text still names the target).
    std::vector<QRect> taken;
    if (labelCache_.size() > kLabelCacheLimit || labelFont_ != p.font()) {
        labelCache_.clear();
        labelFont_ = p.font();
    }
    for (std::size_t slot = 1; slot < count; ++slot) {
        const int s = static_cast<int>(slot);
        if (!chart.symbolVisible(s)) continue;
        const QRect symbol = chart.symbolRect(s);
        if (!view.intersects(symbol)) continue;
        // Laid out once per station and text: a paint only places and copies them.
        const TargetRecord& t = table_.slots[slot];
        const QString text = targetLabel(t);
        auto it = labelCache_.find(t.mmsi);
        if (it == labelCache_.end() || it->second.text() != text) {
            QStaticText fresh(text);
            fresh.setTextFormat(Qt::PlainText);
            fresh.prepare(QTransform(), labelFont_);
            it = labelCache_.insert_or_assign(t.mmsi, std::move(fresh)).first;
        }
        const QSizeF size = it->second.size();
        const QRect box(symbol.right() + 1 + kLabelGap, symbol.center().y() - metrics.height() / 2,
                        static_cast<int>(std::ceil(size.width())) + 2, metrics.height());
        if (!view.contains(box)) continue;
        bool free = true;
        for (const QRect& other : taken) {
            if (other.intersects(box)) {
                free = false;
                break;
            }
        }
        if (!free) continue;
        taken.push_back(box);
        placed_.push_back(PlacedLabel{s, box});
        p.drawStaticText(QPointF(box.left() + 1, box.top() + (box.height() - size.height()) / 2), it->second);
    }
    p.restore();
}

}  // namespace corvane
