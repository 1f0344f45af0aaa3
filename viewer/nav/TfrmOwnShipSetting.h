// "Manual Positioning": the own ship's MMSI, position and COG, set by hand.
#pragma once

#include <QDialog>

#include <cstdint>

// Forward declarations are enough here, since the widgets are held only by pointer.
class QLineEdit;
class QSpinBox;

namespace corvane {

class LangTexts;
class PositionFields;

// The values the dialog shows and reads back, with every field zero by default.
struct ManualPosition {
    std::uint32_t mmsi = 0;
    double longitude = 0;
    double latitude = 0;
    double cog = 0;
};

class TfrmOwnShipSetting final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOwnShipSetting(const LangTexts& texts, QWidget* parent = nullptr);
    void setValues(const ManualPosition& m);
    ManualPosition values() const;
    void retranslate();

    // These accessors return the dialog's own widgets, so a caller can read or set a single field
    // directly, including either of the two course spin boxes.
    QLineEdit* MaskEditMMSI() const { return mmsi_; }
    PositionFields* longitude() const { return lon_; }
    PositionFields* latitude() const { return lat_; }
    QSpinBox* CSpinEditCOGdeg() const { return cogDeg_; }
    QSpinBox* CSpinEditCOGdegFloat() const { return cogTenth_; }

private:
    // Held by reference, so the LangTexts object must outlive the dialog.
    const LangTexts& texts_;
    QLineEdit* mmsi_;
    PositionFields* lon_;
    PositionFields* lat_;
    QSpinBox* cogDeg_;
    QSpinBox* cogTenth_;
};

}  // namespace corvane
