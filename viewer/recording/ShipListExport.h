// File > "Export Current AIS Info.": the ship grid as it stands, written as a CSV file.
#pragma once
#include <QString>

namespace corvane {

class ShipGridModel;

// The titles and every row of the grid, UTF-8 with its byte-order mark (spreadsheet programs then
// read the degree sign as one), CR LF line ends. Numbers stand alone in their cells, their units in
// the titles ("RANGE (nm)"), positions in decimal degrees; a value not available
// (`notAvailable`, the grid's word for it) is an empty cell. False when the file cannot be written
// whole.
bool writeShipListCsv(const ShipGridModel& grid, const QString& path, const QString& notAvailable);
// The title and the value of a grid column as the file holds them.
QString exportedTitle(int column, const QString& title);
QString exportedValue(int column, const QString& cell, const QString& notAvailable);

}  // namespace corvane
