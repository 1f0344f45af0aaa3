// Track Properties: a grid with every sixth point of the track's file.
#include "TfrmTrackProperties.h"

#include "texts/LangTexts.h"
#include "PositionText.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace corvane {

// Builds the seven cells of one row. The number is passed in, so the caller decides the numbering.
// A heading of exactly 511 is shown as "N/A" instead of a number.
QStringList trackPointRow(int number, const TrackPoint& p, int language) {
    // The same degreeSign(language) view is read twice, once for its data and once for its size,
    // and converted from UTF-8.
    const QString degree = QString::fromUtf8(degreeSign(language).data(), static_cast<int>(degreeSign(language).size()));
    return {QString::number(number),
            QString::fromStdString(std::string(textOf(p.time))),
            QString::fromStdString(formatDegMinSec(p.latitude, true, language)),
            QString::fromStdString(formatDegMinSec(p.longitude, false, language)),
            QString::asprintf("%.1f", static_cast<double>(p.cog)) + degree,
            QString::asprintf("%.2f Kn", static_cast<double>(p.sog)),
            p.heading == 511.0f ? QStringLiteral("N/A") : QString::asprintf("%.1f", static_cast<double>(p.heading))};
}

TfrmTrackProperties::TfrmTrackProperties(const LangTexts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts), name_(new QLabel(this)), start_(new QLabel(this)), grid_(new QTableWidget(this)) {
    setObjectName(QStringLiteral("frmTrackProperties"));
    grid_->setObjectName(QStringLiteral("strGridTrackPoints"));
    // The grid is for display only, and its row header is hidden because column "NO" already
    // numbers the rows.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    auto* form = new QFormLayout();
    form->addRow(texts_.text("TRACK", "NAME"), name_);
    form->addRow(texts_.text("TRACK", "STARTTIME"), start_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid_, 1);
    setWindowTitle(texts_.text("TRACK", "Caption"));
    resize(640, 420);
}

void TfrmTrackProperties::setTrack(const TrackRecord& track, std::span<const TrackPoint> points, int language) {
    name_->setText(QString::fromStdString(track.nameText()).trimmed());
    start_->setText(QString::fromStdString(std::string(textOf(track.startTime))));
    // clear() also removes the header labels, so the column count and labels must be set again
    // after it, on every call.
    grid_->clear();
    grid_->setColumnCount(7);
    grid_->setHorizontalHeaderLabels({texts_.text("TRACK", "NO"), texts_.text("TRACK", "TIME"), texts_.text("TRACK", "LAT"),
                                      texts_.text("TRACK", "LON"), texts_.text("TRACK", "COG"), texts_.text("TRACK", "SOG"),
                                      texts_.text("TRACK", "HEADING")});
    // This rounds up, giving one row per started group of six points. For example, 13 points give
    // (13+5)/6 = 3 rows, showing points 0, 6 and 12. An empty span gives 0 rows.
    const int rows = static_cast<int>((points.size() + 5) / 6);
    grid_->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // Because rows is rounded up, row*6 is always below points.size(). The shown number is
        // one-based: points 0, 6 and 12 appear as 1, 7 and 13.
        const QStringList cells = trackPointRow(row * 6 + 1, points[static_cast<std::size_t>(row) * 6], language);
        // The grid takes ownership of each new item.
        for (int c = 0; c < cells.size(); ++c) grid_->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    // Column widths are fitted only after every row is filled.
    grid_->resizeColumnsToContents();
}

QString TfrmTrackProperties::nameText() const { return name_->text(); }
QString TfrmTrackProperties::startText() const { return start_->text(); }

}  // namespace corvane
