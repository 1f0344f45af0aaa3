// "Track Properties": one saved track's name, start time and every sixth point.
#pragma once

#include "NavTables.h"

#include <QDialog>

#include <span>

class QLabel;
class QTableWidget;

namespace corvane {

class LangTexts;

// The grid row of a point: number, time, latitude, longitude, COG, SOG, heading.
QStringList trackPointRow(int number, const TrackPoint& p, int language);

class TfrmTrackProperties final : public QDialog {
    Q_OBJECT
public:
    TfrmTrackProperties(const LangTexts& texts, QWidget* parent = nullptr);
    // Fills the window from a track and its points (one row for every sixth point).
    void setTrack(const TrackRecord& track, std::span<const TrackPoint> points, int language);
    QTableWidget* grid() const { return grid_; }
    QString nameText() const;
    QString startText() const;

private:
    const LangTexts& texts_;
    QLabel* name_;
    QLabel* start_;
    QTableWidget* grid_;
};

}  // namespace corvane
