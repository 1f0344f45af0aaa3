// Rows and hover text of a queried target.
#include "TargetQuery.h"

#include "TargetTable.h"
#include "chart/TargetSymbols.h"
#include "list/ShipFormat.h"
#include "list/ValueWords.h"
#include "texts/LangTexts.h"

namespace corvane {

TargetQuery::TargetQuery(const LangTexts& texts, const ValueWords& words) : texts_(texts), words_(words) {}

QString TargetQuery::t(const char* key) const { return texts_.text("TARGET_QUERY", key); }

QueryState TargetQuery::stateOf(const TargetRecord& target, int slot, std::uint32_t now) {
    // The same test the chart uses, so the window calls a target lost exactly when the chart draws
    // it as lost.
    return lostOnChart(target, slot, now) ? QueryState::Lost : QueryState::Heard;
}

QString TargetQuery::ageText(const TargetRecord& target, std::uint32_t now) const {
    // lastUpdateTime 0 means the target has never been heard.
    if (target.lastUpdateTime == 0) return words_(QStringLiteral("N/A"));
    // A clock behind the report gives an age of 0 rather than an unsigned wrap-around.
    const std::uint32_t age = now > target.lastUpdateTime ? now - target.lastUpdateTime : 0;
    if (age < 60) return t("Age_Seconds").arg(age);
    // E.g. 185 s gives "3" and "05"; 7800 s falls below to 2 h and "10" min.
    if (age < 3600) return t("Age_Minutes").arg(age / 60).arg(age % 60, 2, 10, QLatin1Char('0'));
    return t("Age_Hours").arg(age / 3600).arg((age % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QString TargetQuery::stateText(QueryState state, const TargetRecord& target, std::uint32_t now) const {
    switch (state) {
    case QueryState::Lost: return t("State_Lost").arg(ageText(target, now));
    case QueryState::Gone: return t("State_Gone");
    case QueryState::Heard: break;
    }
    return t("State_Heard");
}

std::vector<QueryRow> TargetQuery::rows(const TargetRecord& target, int slot, bool ownPositionValid,
                                        std::uint32_t now, QueryState state) const {
    // The values come from the ship grid's own row, so they read the same as the list.
    const GridRow cells = shipGridRow(slot, target, ownPositionValid);
    // Only these cells are trimmed and passed through words_; the name and MMSI are not.
    auto cell = [&](GridColumn c) { return words_(cells[static_cast<std::size_t>(c)].trimmed()); };
    // The name as the station sends it (a ship named "ON" stays "ON"), without its '@' padding;
    // none sent: N/A.
    QString name = cells[colName];
    // E.g. "ALPHA@@@@" becomes "ALPHA".
    if (const qsizetype at = name.indexOf(QLatin1Char('@')); at >= 0) name.truncate(at);
    name = name.trimmed();
    const QString values[] = {name.isEmpty() ? words_(QStringLiteral("N/A")) : name,
                              cells[colMmsi],
                              cell(colSog),
                              cell(colCog),
                              cell(colRange),
                              cell(colBearing),
                              cell(colCpa),
                              cell(colTcpa),
                              ageText(target, now),
                              stateText(state, target, now)};
    // Keeps the values and the row keys the same length at compile time.
    static_assert(std::size(values) == std::size(kRowKeys));
    std::vector<QueryRow> out;
    out.reserve(std::size(kRowKeys));
    // Each row's title is the language text of its key.
    for (std::size_t i = 0; i < std::size(kRowKeys); ++i) out.push_back({kRowKeys[i], t(kRowKeys[i]), values[i]});
    return out;
}

QString TargetQuery::hoverLines(const TargetRecord& target, int slot, bool ownPositionValid, std::uint32_t now) const {
    const QueryState state = stateOf(target, slot, now);
    // In the row order, index 8 is Last_Report and 9 is State.
    const std::vector<QueryRow> r = rows(target, slot, ownPositionValid, now, state);
    // Rows 2..7 in pairs (SOG/COG, range/bearing, CPA/TCPA), then the age and a lost mark.
    QString text = t("Hover_Motion") + QStringLiteral(": ") + r[2].value + QStringLiteral(" / ") + r[3].value +
                   QLatin1Char('\n') + t("Hover_Place") + QStringLiteral(": ") + r[4].value + QStringLiteral(" / ") +
                   r[5].value + QLatin1Char('\n') + t("Hover_Cpa") + QStringLiteral(": ") + r[6].value +
                   QStringLiteral(" / ") + r[7].value + QLatin1Char('\n') + r[8].title + QStringLiteral(": ") + r[8].value;
    // The state line is added only for a lost or gone target; a heard one has none.
    if (state != QueryState::Heard) text += QLatin1Char('\n') + r[9].value;
    return text;
}

}  // namespace corvane
