// Manual Positioning dialog.
#include "TfrmOwnShipSetting.h"

#include "texts/LangTexts.h"
#include "PositionFields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace corvane {

// The longitude fields get false and the latitude fields true.
TfrmOwnShipSetting::TfrmOwnShipSetting(const LangTexts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts), mmsi_(new QLineEdit(this)), lon_(new PositionFields(false, QStringLiteral("Lon"), this)),
      lat_(new PositionFields(true, QStringLiteral("Lat"), this)), cogDeg_(new QSpinBox(this)), cogTenth_(new QSpinBox(this)) {
    setObjectName(QStringLiteral("frmOwnShipSetting"));
    mmsi_->setObjectName(QStringLiteral("MaskEditMMSI"));
    // Nine digit positions; '_' shows an unfilled position.
    mmsi_->setInputMask(QStringLiteral("999999999;_"));
    cogDeg_->setObjectName(QStringLiteral("CSpinEditCOGdeg"));
    cogTenth_->setObjectName(QStringLiteral("CSpinEditCOGdegFloat"));
    // COG is split into whole degrees (0 to 359) and tenths (0 to 9), so the largest value the
    // fields can hold is 359.9.
    cogDeg_->setRange(0, 359);
    cogTenth_->setRange(0, 9);
    auto* cog = new QHBoxLayout();
    cog->addWidget(cogDeg_);
    cog->addWidget(new QLabel(QStringLiteral("."), this));
    cog->addWidget(cogTenth_);
    cog->addWidget(new QLabel(QStringLiteral("\u00B0"), this));
    auto* form = new QFormLayout();
    form->setObjectName(QStringLiteral("formOwnShip"));
    // The row labels are made here; retranslate gives them their texts.
    form->addRow(new QLabel(this), mmsi_);
    form->addRow(new QLabel(this), lon_);
    form->addRow(new QLabel(this), lat_);
    form->addRow(new QLabel(this), cog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    retranslate();
}

void TfrmOwnShipSetting::retranslate() {
    setWindowTitle(texts_.text("OWN_SHIP_SETTING", "Caption"));
    // The form is found by object name. The label of row i gets keys[i], so the key order must
    // follow the addRow order: MMSI, longitude, latitude, COG.
    auto* form = findChild<QFormLayout*>(QStringLiteral("formOwnShip"));
    const char* keys[4] = {"MMSI", "Longitude", "Latitude", "COG"};
    for (int i = 0; i < 4 && form != nullptr; ++i) {
        if (auto* item = form->itemAt(i, QFormLayout::LabelRole); item != nullptr && item->widget() != nullptr) {
            if (auto* label = qobject_cast<QLabel*>(item->widget())) label->setText(texts_.text("OWN_SHIP_SETTING", keys[i]));
        }
    }
}

void TfrmOwnShipSetting::setValues(const ManualPosition& m) {
    // The MMSI is padded with zeros to nine digits, e.g. 1234 shows as "000001234".
    mmsi_->setText(QString::asprintf("%09u", m.mmsi));
    // A longitude beyond ±180 or a latitude beyond ±90 is shown as 0.
    lon_->setValue(std::abs(m.longitude) <= 180 ? m.longitude : 0);
    lat_->setValue(std::abs(m.latitude) <= 90 ? m.latitude : 0);
    // COG to the tenth, rounded (never cut: 12.3 stays 12.3).
    double cog = std::isfinite(m.cog) && m.cog >= 0 && m.cog < 360 ? m.cog : 0;
    // Example: 12.34 gives 123 tenths, shown as 12 and 3. 359.96 rounds to 3600 tenths, which the
    // next line wraps to 0.
    int tenths = static_cast<int>(std::lround(cog * 10.0));
    if (tenths >= 3600) tenths = 0;
    cogDeg_->setValue(tenths / 10);
    cogTenth_->setValue(tenths % 10);
}

ManualPosition TfrmOwnShipSetting::values() const {
    ManualPosition m;
    bool ok = false;
    // Text that does not parse, or a number above nine digits, becomes MMSI 0.
    const qulonglong mmsi = mmsi_->text().trimmed().toULongLong(&ok);
    m.mmsi = ok && mmsi <= 999999999ULL ? static_cast<std::uint32_t>(mmsi) : 0;
    m.longitude = lon_->value();
    m.latitude = lat_->value();
    // Degrees and tenths are joined as "deg.tenth" and parsed, e.g. 12 and 3 give "12.3", which is
    // 12.3.
    m.cog = QStringLiteral("%1.%2").arg(cogDeg_->value()).arg(cogTenth_->value()).toDouble();
    return m;
}

}  // namespace corvane
