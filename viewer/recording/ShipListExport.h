// File > "Export Current AIS Info.": the ship grid as it stands, written as a CSV file.
#pragma once
#include <QString>

namespace corvane {

class ShipGridModel;

// The titles and every row of the grid, UTF-8 with its byte-order mark (spreadsheet programs then
// read the degree sign as one), CR LF line ends. False when the file cannot be written whole.
bool writeShipListCsv(const ShipGridModel& grid, const QString& path);

}  // namespace corvane
