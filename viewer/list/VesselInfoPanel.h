// The vessel information panel: pages DYNAMIC and STATIC ("Vessel Info.") and "AtoN Info.".
#pragma once
#include <QString>
#include <QWidget>

#include <array>
#include <span>
#include <vector>

class QLabel;
class QTabWidget;

namespace corvane {

class ElidedLabel;
class LangTexts;

// Value fields of the pages, in the order they are shown.
enum class DynamicField : int { Mmsi, Nationality, NavStatus, Rot, Accuracy, Lon, Lat, Sog, Cog, Heading, Range,
                                Bearing, Cpa, Tcpa, LastReport, Count };
enum class StaticField : int { Imo, CallSign, Name, ShipType, Cargo, Destination, Eta, Draught, Dimension, Length,
                               Beam, Epfs, LastReport, Count };
enum class AtonField : int { Mmsi, RealVirtual, Type, Status, Light, Racon, Name, Dimension, Accuracy, Lon, Lat,
                             Epfs, Count };

using DynamicTexts = std::array<QString, static_cast<std::size_t>(DynamicField::Count)>;
using StaticTexts = std::array<QString, static_cast<std::size_t>(StaticField::Count)>;
using AtonTexts = std::array<QString, static_cast<std::size_t>(AtonField::Count)>;

// One page of title and value labels.
class InfoPage final : public QWidget {
    Q_OBJECT
public:
    struct Title {
        const char* section;
        const char* key;
    };
    InfoPage(std::span<const Title> titles, const char* namePrefix, QWidget* parent = nullptr);
    void setValues(std::span<const QString> values);
    void clearValues();
    QString value(int i) const;
    const ElidedLabel* field(int i) const;
    void retranslate(const LangTexts& texts);

private:
    std::vector<Title> titles_;
    std::vector<QLabel*> titleLabels_;
    std::vector<ElidedLabel*> valueLabels_;
};

class VesselInfoPanel final : public QWidget {
    Q_OBJECT
public:
    explicit VesselInfoPanel(QWidget* parent = nullptr);

    void showDynamic(const DynamicTexts& t);
    // No ship selected (the selected one left the table): every field empty, and the notice.
    void showNothing(const QString& notice);
    QString notice() const;   // empty while a ship is shown
    void showStatic(const StaticTexts& t) { static_->setValues(t); }
    void showAton(const AtonTexts& t) { aton_->setValues(t); }
    // An AtoN shows and activates the "AtoN Info." tab; any other station hides it and
    // activates "Vessel Info.".
    void setAtonMode(bool aton);
    bool atonMode() const;

    QString dynamicValue(DynamicField f) const { return dynamic_->value(static_cast<int>(f)); }
    QString staticValue(StaticField f) const { return static_->value(static_cast<int>(f)); }
    QString atonValue(AtonField f) const { return aton_->value(static_cast<int>(f)); }
    const ElidedLabel* dynamicField(DynamicField f) const { return dynamic_->field(static_cast<int>(f)); }
    QTabWidget* tabs() const { return tabs_; }

    void retranslate(const LangTexts& texts);

private:
    QTabWidget* tabs_ = nullptr;       // "Vessel Info." and "AtoN Info."
    QTabWidget* vesselTabs_ = nullptr; // DYNAMIC and STATIC
    QWidget* vesselPage_ = nullptr;
    InfoPage* dynamic_ = nullptr;
    InfoPage* static_ = nullptr;
    InfoPage* aton_ = nullptr;
    ElidedLabel* lblNotice_ = nullptr;
};

}  // namespace corvane
