// Texts of the ship list, the ship grid and the vessel information pages for one target slot.
#pragma once
#include <QString>

#include <cstdint>
#include <span>

#include "ShipGridModel.h"
#include "TargetTable.h"
#include "VesselInfoPanel.h"

namespace corvane {

QString classLabel(std::uint8_t kind);
QString navStatusText(int status);
QString epfsText(int epfd);
// Ship type and cargo texts, each padded to 28 characters.
QString shipTypeText(int type);
QString cargoText(int type);
// "(%d)" followed by the padded text.
QString shipTypeCell(int type);
QString cargoCell(int type);
QString rotText(const TargetRecord& r);
// A fixed text field up to its terminator (six-bit text is plain ASCII).
QString fieldText(std::span<const char> field);

// "(%s)  %09d %6s     %s": slot number ("Own" for slot 0), MMSI, class label and name.
QString shipListLine(int slot, const TargetRecord& r);
// The 23 grid cells of a slot. CPA and TCPA show "N/A" while the own position is invalid.
GridRow shipGridRow(int slot, const TargetRecord& r, bool ownPositionValid);

// What the DYNAMIC page needs beside the record.
struct DynamicContext {
    bool ownPositionValid = false;
    double referenceLon = 0;  // the chart's own-ship reference (shown for the own ship without a fix)
    double referenceLat = 0;
    QString nationality;
    QString shortDateFormat;  // the system's short date format
};
DynamicTexts dynamicTexts(int slot, const TargetRecord& r, const DynamicContext& context);
StaticTexts staticTexts(int slot, const TargetRecord& r, const QString& shortDateFormat);
AtonTexts atonTexts(const TargetRecord& r);

}  // namespace corvane
