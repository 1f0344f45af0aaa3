// What the operator reads about one target when asking for it: the rows of the Target Information
// window and the chart's hover text (name, MMSI, SOG and COG, range and bearing from the own ship,
// CPA and TCPA, the age of the last report, and whether it is heard, lost or gone), from the
// target record and the own ship. No window here: the tests drive it alone.
#pragma once
#include <QString>

#include <cstdint>
#include <vector>

namespace corvane {

class LangTexts;
class ValueWords;
struct TargetRecord;

enum class QueryState { Heard, Lost, Gone };

struct QueryRow {
    const char* key;   // the row's key in section TARGET_QUERY (its title)
    QString title;
    QString value;
};

class TargetQuery {
public:
    // Row keys in the order shown.
    static constexpr const char* kRowKeys[] = {"Name", "MMSI", "SOG", "COG", "Range", "Bearing",
                                               "CPA", "TCPA", "Last_Report", "State"};

    TargetQuery(const LangTexts& texts, const ValueWords& words);

    // Heard, or Lost when the chart draws it as lost (silent too long for its kind, or 600 s).
    static QueryState stateOf(const TargetRecord& target, int slot, std::uint32_t now);
    // "12 s ago", "3 min 05 s ago", "2 h 10 min ago"; "N/A" when never heard (or the clock went back
    // before the report: "0 s ago").
    QString ageText(const TargetRecord& target, std::uint32_t now) const;
    QString stateText(QueryState state, const TargetRecord& target, std::uint32_t now) const;
    // The rows of the window; `ownPositionValid` false gives "N/A" for CPA and TCPA as the grid does.
    std::vector<QueryRow> rows(const TargetRecord& target, int slot, bool ownPositionValid, std::uint32_t now,
                               QueryState state) const;
    // The hover text: the lines below the symbol's MMSI, name and monitored lines.
    QString hoverLines(const TargetRecord& target, int slot, bool ownPositionValid, std::uint32_t now) const;

private:
    QString t(const char* key) const;
    const LangTexts& texts_;
    const ValueWords& words_;
};

}  // namespace corvane
