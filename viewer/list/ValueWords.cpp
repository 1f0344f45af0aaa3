/*
 * Maps the English value texts that the formats write to their texts in the loaded language file,
 * and exchanges a value through that map. A value is exchanged whole with its padding kept, or
 * part by part when it is a comma-joined list of known words. Any other text is returned as given.
 */
#include "ValueWords.h"

#include <QStringList>

#include "texts/LangTexts.h"

namespace corvane {
namespace {

struct Word {
    const char* english;  // as the formats write it
    const char* key;      // in the language files' VALUES section
};

constexpr Word kWords[] = {
    {"N/A", "NA"},
    {"Pass", "Pass"},
    {"High", "High"},
    {"Low", "Low"},
    {"Real", "Real"},
    {"Virtual", "Virtual"},
    {"Good health", "Good_Health"},
    {"Alarm", "Alarm"},
    {"On position", "On_Position"},
    {"Off position", "Off_Position"},
    {"No Light", "No_Light"},
    {"ON", "Light_On"},
    {"OFF", "Light_Off"},
    {"Error", "Error"},
    {"Not installed", "Not_Installed"},
    {"Not monitored", "Not_Monitored"},
    {"Operational", "Operational"},
    {"Undefined!", "Status_Undefined"},
    {"Under way using engine", "Status_0"},
    {"At anchor", "Status_1"},
    {"Not under command", "Status_2"},
    {"Restricted manoeuvrability", "Status_3"},
    {"Constrained by her draught", "Status_4"},
    {"Moored", "Status_5"},
    {"Aground", "Status_6"},
    {"Engaged in fishing", "Status_7"},
    {"Under way sailing", "Status_8"},
    {"Undefined", "Epfs_Undefined"},
    {"Integrated", "Epfs_Integrated"},
    {"Surveyed", "Epfs_Surveyed"},
};

}  // namespace

void ValueWords::load(const LangTexts& texts) {
    // Cleared first, so the map holds only the words of the latest load.
    words_.clear();
    for (const Word& w : kWords) {
        words_[QString::fromLatin1(w.english)] = texts.text("VALUES", w.key);
    }
}

QString ValueWords::operator()(const QString& value) const {
    // Before any load the map is empty, and every value passes through unchanged.
    if (words_.empty() || value.isEmpty()) return value;
    const QString bare = value.trimmed();
    if (const auto it = words_.find(bare); it != words_.end()) {
        // keep the padding a value carries ("N/A " of the draught)
        return bare.size() == value.size() ? it->second : value.left(value.indexOf(bare)) + it->second +
                                                              value.mid(value.indexOf(bare) + bare.size());
    }
    const QStringList parts = bare.split(QStringLiteral(", "));
    // A single part means the whole value was not a known word, so it is returned as given,
    // padding and all.
    if (parts.size() < 2) return value;
    QStringList out;
    for (const QString& p : parts) {
        const auto it = words_.find(p);
        if (it == words_.end()) return value;  // "Beacon, Cardinal N" and the like stay whole
        out.push_back(it->second);
    }
    // The join uses the trimmed text's parts, so any outer padding of a list value is dropped.
    return out.join(QStringLiteral(", "));
}

}  // namespace corvane
