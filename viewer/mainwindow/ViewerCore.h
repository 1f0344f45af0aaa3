// The viewer's context on the shared core: sentence layer, target table, intake and links.
#pragma once
#include <QDateTime>
#include <QString>

#include <array>

#include <cstdint>
#include <memory>

#include "LineAssembler.h"
#include "about/ProductInfo.h"
#include "list/SearchWindow.h"
#include "SentenceLayer.h"
#include "list/ShipFormat.h"
#include "list/ValueWords.h"
#include "TargetGeometry.h"
#include "TargetTable.h"

class QWidget;

namespace corvane {

class TForm1;
class TSysSensorControl;
class AisIntake;

// The computer clock as the target table takes it.
ClockReading clockReading(const QDateTime& now);

struct ViewerCore {
    ViewerCore();
    ~ViewerCore();
    ViewerCore(const ViewerCore&) = delete;
    ViewerCore& operator=(const ViewerCore&) = delete;

    SentenceLayer layer{Variant::Viewer};
    TargetTable table{Variant::Viewer};
    std::unique_ptr<AisIntake> intake;  // decoding into the table
    ClockReading clock;               // "now" of the line under processing
    GeometryOptions geometry;
    ProductInfoCollector product;
    ProductInfoCollector::Result productInfo;
    // One line under assembly per sensor port (0 AIS, 1 GPS, 2 MOB): bytes of two ports arriving
    // in the same moment never mix into one line.
    std::array<LineAssembler, 3> assemblers;
    std::unique_ptr<TSysSensorControl> sensors;
    QString shortDateFormat;
    ValueWords words;  // the values of the lists and pages in the language in use

    void reset(const QDateTime& now);
    // The clock reading the intake stamps slots with.
    void setNow(const QDateTime& now);
    void setLimits(double cpa, int tcpa) {
        geometry.cpaLimit = cpa;
        geometry.tcpaLimit = tcpa;
    }
    void setTrueBearing(bool on) { geometry.bearingMode = on ? BearingMode::True : BearingMode::Relative; }
    int count() const { return static_cast<int>(table.count); }
    // Channel counters of the own transmissions.
    std::uint32_t channelA() const;
    std::uint32_t channelB() const;

    // Texts of one slot.
    QString listLine(int slot) const;
    GridRow gridRow(int slot, bool ownValid) const;
    bool isAton(int slot) const;
    // Whether a target is inside the CPA/TCPA limits.
    bool dangerous(int slot) const {
        return slot > 0 && slot < count() &&
               isDangerous(table.slots[static_cast<std::size_t>(slot)], geometry.cpaLimit, geometry.tcpaLimit);
    }
    DynamicTexts dynamicTexts(int slot, bool ownValid, double refLon, double refLat, int language) const;
    StaticTexts staticTexts(int slot) const;
    AtonTexts atonTexts(int slot) const;
    int findNext(int selected, const QString& text, SearchMode mode, bool caseSensitive) const;

    void bindPorts(TForm1& window);
};

}  // namespace corvane
