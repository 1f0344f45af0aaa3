#include "ShipListExport.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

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

// How a column is written: as its number without the unit the grid shows with it (the unit goes to
// the title), as decimal degrees, or as its text without padding.
enum class Form { Text, Number, Degrees };
struct ColumnForm {
    Form form = Form::Text;
    const char* unit = nullptr;  // the grid's unit after the number
    const char* title = nullptr; // the unit in the title
};

ColumnForm columnForm(int column) {
    switch (column) {
    case colRange:
    case colCpa: return {Form::Number, "nm", "nm"};
    case colTcpa: return {Form::Number, "min", "min"};
    case colSog: return {Form::Number, "Kn", "kn"};
    case colBearing:
    case colCog:
    case colHeading: return {Form::Number, "\u00B0", "\u00B0"};
    case colRot: return {Form::Number, "\u00B0", "\u00B0/min"};
    case colLength:
    case colBeam: return {Form::Number, "m", "m"};
    case colLat:
    case colLon: return {Form::Degrees, nullptr, "\u00B0"};
    default: return {};
    }
}

// "52°11.9998'N" as decimal degrees (south and west negative), six decimals; empty when it is not
// a position.
QString decimalDegrees(const QString& cell) {
    static const QRegularExpression form(QStringLiteral("^(\\d+)\u00B0(\\d+(?:\\.\\d+)?)'([NSEW])$"));
    const QRegularExpressionMatch m = form.match(cell);
    if (!m.hasMatch()) return {};
    double value = m.captured(1).toDouble() + m.captured(2).toDouble() / 60.0;
    if (m.captured(3) == QLatin1String("S") || m.captured(3) == QLatin1String("W")) value = -value;
    return QString::number(value, 'f', 6);
}

}  // namespace

// What a spreadsheet can calculate with: a number alone; "not available" as an empty cell; any
// other word of the grid ("Pass", ">5°/30s(R)") as it is.
QString exportedValue(int column, const QString& cell, const QString& notAvailable) {
    const QString text = cell.trimmed();
    const ColumnForm f = columnForm(column);
    if (f.form == Form::Text) return text;
    if (text == notAvailable || text == QLatin1String("N/A")) return {};
    if (f.form == Form::Degrees) {
        const QString degrees = decimalDegrees(text);
        return degrees.isEmpty() ? text : degrees;
    }
    QString number = text;
    if (number.endsWith(QString::fromUtf8(f.unit))) number.chop(QString::fromUtf8(f.unit).size());
    number = number.trimmed();
    bool ok = false;
    number.toDouble(&ok);
    return ok ? number : text;
}

QString exportedTitle(int column, const QString& title) {
    const ColumnForm f = columnForm(column);
    return f.title == nullptr ? title : title + QStringLiteral(" (") + QString::fromUtf8(f.title) + QLatin1Char(')');
}

bool writeShipListCsv(const ShipGridModel& grid, const QString& path, const QString& notAvailable) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QByteArray out("\xEF\xBB\xBF");
    for (int c = 0; c < kGridColumns; ++c) {
        out += csvCell(exportedTitle(c, grid.titles()[static_cast<std::size_t>(c)]));
        out += ',';
    }
    out += "\r\n";
    for (int row = 0; row < grid.rows(); ++row) {
        for (int c = 0; c < kGridColumns; ++c) {
            out += csvCell(exportedValue(c, grid.cell(row, c), notAvailable));
            out += ',';
        }
        out += "\r\n";
    }
    const bool ok = file.write(out) == out.size();
    file.close();
    return ok;
}

}  // namespace corvane
