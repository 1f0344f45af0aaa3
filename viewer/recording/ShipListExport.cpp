#include "ShipListExport.h"

#include <QByteArray>
#include <QFile>

#include "list/ShipGridModel.h"

namespace corvane {

namespace {
// A cell that holds a comma, a quote or a line end is quoted, so it stays one column.
QByteArray csvCell(const QString& cell) {
    QByteArray bytes = cell.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        bytes.prepend('"');
        bytes.append('"');
    }
    return bytes;
}
}  // namespace

bool writeShipListCsv(const ShipGridModel& grid, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QByteArray out("\xEF\xBB\xBF");
    for (const QString& title : grid.titles()) {
        out += csvCell(title);
        out += ',';
    }
    out += "\r\n";
    for (int row = 0; row < grid.rows(); ++row) {
        for (int c = 0; c < kGridColumns; ++c) {
            out += csvCell(grid.cell(row, c));
            out += ',';
        }
        out += "\r\n";
    }
    const bool ok = file.write(out) == out.size();
    file.close();
    return ok;
}

}  // namespace corvane
