// The "GPS Satellite View" window.
#include "TfrmGpsStatus.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "chart/DisplayPalette.h"
#include "FamilyState.h"
#include "texts/LangTexts.h"
#include "PositionText.h"
#include "TPaintSatelliteChart.h"
#include "TSatelliteSignalChart.h"

namespace corvane {

// Only the face comes from the caller. The rings are white whatever the palette holds.
SatelliteColours viewerSatelliteColours(const DisplayPalette& palette, const QColor& buttonFace) {
    SatelliteColours c;
    c.face = buttonFace;
    c.rings = Qt::white;
    c.cross = palette[PaletteRole::White];
    c.letterBox = palette[PaletteRole::Gray];
    c.letterPen = palette[PaletteRole::Line];
    c.letterText = palette[PaletteRole::White];
    c.used = palette[PaletteRole::Lime];
    c.unused = palette[PaletteRole::Accent];
    c.outline = palette[PaletteRole::Line];
    return c;
}

// The six title/value rows are built before retranslate runs at the end, because retranslate
// writes into the title labels. The object names given to the value labels are the ones fieldText
// looks up.
TfrmGpsStatus::TfrmGpsStatus(const LangTexts& texts, QWidget* parent) : QDialog(parent), texts_(texts) {
    setObjectName(QStringLiteral("frmGpsStatus"));
    setModal(false);
    auto* fields = new QGridLayout();
    // Each value shows "N/A" until data arrives. Titles stay empty until retranslate.
    const auto field = [&](QLabel*& title, QLabel*& value, const char* name, int row) {
        title = new QLabel(this);
        value = new QLabel(QStringLiteral("N/A"), this);
        value->setObjectName(QString::fromLatin1(name));
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(150);
        fields->addWidget(title, row, 0);
        fields->addWidget(value, row, 1);
    };
    field(lblUtcTitle_, lblEdtGpsUTC, "lblEdtGpsUTC", 0);
    field(lblLatTitle_, lblEdtGpsLat, "lblEdtGpsLat", 1);
    field(lblLonTitle_, lblEdtGpsLon, "lblEdtGpsLon", 2);
    field(lblFixTitle_, lblEdtGpsFixMode, "lblEdtGpsFixMode", 3);
    field(lblNoSvTitle_, lblEdtGpsNoSV, "lblEdtGpsNoSV", 4);
    field(lblAltTitle_, lblEdtGpsAltitude, "lblEdtGpsAltitude", 5);
    // The stretch on row 6 keeps the six rows packed at the top.
    fields->setRowStretch(6, 1);

    PanelSatelliteMap = new QWidget(this);
    PanelSatelliteMap->setObjectName(QStringLiteral("PanelSatelliteMap"));
    PanelSatelliteMap->setMinimumSize(200, 200);
    // The plot fills its panel through a zero-margin layout, and the panel holds the 200 × 200
    // minimum.
    PaintSatelliteChart = new TPaintSatelliteChart(PanelSatelliteMap);
    PaintSatelliteChart->setObjectName(QStringLiteral("ImageGpsMap"));
    auto* mapLayout = new QVBoxLayout(PanelSatelliteMap);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    mapLayout->addWidget(PaintSatelliteChart);

    Chart1 = new TSatelliteSignalChart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setValueMarks(true);
    Chart1->setMinimumHeight(180);

    auto* top = new QHBoxLayout();
    top->addLayout(fields);
    top->addWidget(PanelSatelliteMap, 1);
    auto* all = new QVBoxLayout(this);
    // Equal stretch factors split the height between the top row and the signal chart.
    all->addLayout(top, 1);
    all->addWidget(Chart1, 1);
    resize(560, 480);
    retranslate();
}

void TfrmGpsStatus::setColours(const SatelliteColours& colours) {
    PaintSatelliteChart->setColours(colours);
    Chart1->setColours(colours);
}

void TfrmGpsStatus::setDialogColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    // Without auto-fill, the Window colour set in the palette would not be painted behind the
    // dialog.
    setAutoFillBackground(true);
    Chart1->setBackground(colour);
}

void TfrmGpsStatus::retranslate() {
    setWindowTitle(texts_.text("GPS", "GPS_STATUS"));
    lblUtcTitle_->setText(texts_.text("GPS", "GPS_UTC"));
    lblLatTitle_->setText(texts_.text("GPS", "GPS_LAT"));
    lblLonTitle_->setText(texts_.text("GPS", "GPS_LON"));
    lblFixTitle_->setText(texts_.text("GPS", "GPS_FIXMODE"));
    lblNoSvTitle_->setText(texts_.text("GPS", "GPS_NOSV"));
    lblAltTitle_->setText(texts_.text("GPS", "GPS_ALTITUDE"));
    // The chart gets no title, only the "(dB)" unit, which is the same in every language.
    Chart1->setTitles(QString(), QStringLiteral("(dB)"));
}

void TfrmGpsStatus::setUtcText(const QString& text) { lblEdtGpsUTC->setText(text); }

void TfrmGpsStatus::setFixInfo(const GnssState& gnss, bool ownPositionValid, float altitude) {
    // Only modes 2 and 3 are shown as dimensions (mode 3 gives "3D"). Any other mode falls back to
    // the fixed or lost text, chosen by the own position.
    if (gnss.fixMode == 2 || gnss.fixMode == 3) {
        lblEdtGpsFixMode->setText(QString::asprintf("%dD", gnss.fixMode));
    } else {
        lblEdtGpsFixMode->setText(texts_.text("GPS", ownPositionValid ? "GPS_FIXED" : "GPS_LOST"));
    }
    // The satellite table's count is preferred; the state's satellitesInView is used only while
    // the table is empty. Example: 7 used with 12 in the table gives "7/12".
    inView_ = sky_.inView() > 0 ? sky_.inView() : gnss.satellitesInView;
    lblEdtGpsNoSV->setText(QString::asprintf("%d/%d", gnss.satellitesUsed, inView_));
    // The negated test also sends NaN to "N/A".
    lblEdtGpsAltitude->setText(!(altitude >= 0) ? QStringLiteral("N/A") : QString::asprintf("%8.2f m", static_cast<double>(altitude)));
}

void TfrmGpsStatus::setPosition(double latitude, double longitude, int language) {
    lblEdtGpsLat->setText(QString::fromStdString(formatDegMin4(latitude, true, language)));
    lblEdtGpsLon->setText(QString::fromStdString(formatDegMin4(longitude, false, language)));
}

void TfrmGpsStatus::takeSentence(const GnssState& gnss, std::string_view talker) {
    // lastFormatter is read up to its first NUL.
    const std::string_view formatter(gnss.lastFormatter.data(), std::char_traits<char>::length(gnss.lastFormatter.data()));
    bool changed = false;
    if (formatter == "GSV") {
        changed = sky_.addGsv(gsvFromState(gnss, talker));
    } else if (formatter == "GSA") {
        changed = sky_.addGsa(gnss, talker);
    }
    // While the window is hidden the table keeps updating, and showEvent refills the views on
    // open.
    if (changed && isVisible()) refill();
}

void TfrmGpsStatus::refill() {
    // Both views get the same list, so the bars and the sky plot always show the same set.
    const auto sats = sky_.satellites();
    Chart1->setSatellites(sats);
    PaintSatelliteChart->showSatellites(sats);
}

QString TfrmGpsStatus::fieldText(const char* objectName) const {
    const auto* l = findChild<QLabel*>(QString::fromLatin1(objectName));
    // Returns an empty string when no child label has that object name.
    return l != nullptr ? l->text() : QString();
}

void TfrmGpsStatus::showEvent(QShowEvent* event) {
    // The refill happens before the base showEvent, so the first paint already shows the latest
    // sets.
    refill();
    QDialog::showEvent(event);
}

}  // namespace corvane
