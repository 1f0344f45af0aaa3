// The viewer's core context and the texts of one slot.
#include "ViewerCore.h"

#include <QLocale>

#include "AisIntake.h"
#include "TSysSensorControl.h"
#include "MidToCountry.h"


namespace corvane {

ClockReading clockReading(const QDateTime& now) {
    ClockReading c;
    const qint64 s = now.toSecsSinceEpoch();
    c.seconds = s < 0 ? 0U : static_cast<std::uint32_t>(s);
    const QDate d = now.date();
    const QTime t = now.time();
    c.date = ReportDate{static_cast<std::uint16_t>(d.year()), static_cast<std::uint8_t>(d.month()),
                        static_cast<std::uint8_t>(d.day())};
    c.time = ReportTime{static_cast<std::uint8_t>(t.hour()), static_cast<std::uint8_t>(t.minute()),
                        static_cast<std::uint8_t>(t.second())};
    return c;
}

// The intake is built on `table`, which the header declares before `intake`, so the table already
// exists when the intake takes it. The system locale's short date format is read once here and
// reused by every date text this class makes.
ViewerCore::ViewerCore()
    : intake(std::make_unique<AisIntake>(table, Variant::Viewer)), shortDateFormat(QLocale::system().dateFormat(QLocale::ShortFormat)) {}

ViewerCore::~ViewerCore() = default;

// Stores the clock reading and initialises the target table with that same reading, so the table
// and `clock` start from one "now".
void ViewerCore::reset(const QDateTime& now) {
    clock = clockReading(now);
    initTargetTable(table, clock);
}

std::uint32_t ViewerCore::channelA() const { return intake->channels().channelA; }
std::uint32_t ViewerCore::channelB() const { return intake->channels().channelB; }

// Refreshes `clock` and passes the same reading to the intake, which stamps slots with it.
void ViewerCore::setNow(const QDateTime& now) {
    clock = clockReading(now);
    intake->setNow(clock);
}

// A slot outside 0..count()-1 gives an empty string; the same bounds check guards every per-slot
// method below.
QString ViewerCore::listLine(int slot) const {
    if (slot < 0 || slot >= count()) {
        return {};
    }
    return shipListLine(slot, table.slots[static_cast<std::size_t>(slot)]);
}

GridRow ViewerCore::gridRow(int slot, bool ownValid) const {
    if (slot < 0 || slot >= count()) {
        return {};
    }
    // Only the name, call sign and destination columns go through `words.translate`.
    GridRow row = shipGridRow(slot, table.slots[static_cast<std::size_t>(slot)], ownValid);
    words.translate(row, {colName, colCallSign, colDestination});
    return row;
}

bool ViewerCore::isAton(int slot) const {
    return slot >= 0 && slot < count() &&
           table.slots[static_cast<std::size_t>(slot)].targetKind() == TargetKind::AidToNavigation;
}

// An out-of-range slot returns default-constructed texts.
DynamicTexts ViewerCore::dynamicTexts(int slot, bool ownValid, double refLon, double refLat, int language) const {
    if (slot < 0 || slot >= count()) {
        return {};
    }
    const TargetRecord& r = table.slots[static_cast<std::size_t>(slot)];
    DynamicContext c;
    c.ownPositionValid = ownValid;
    c.referenceLon = refLon;
    c.referenceLat = refLat;
    c.shortDateFormat = shortDateFormat;
    std::string_view country;
    // A language of 1 selects Traditional Chinese and 2 Simplified Chinese; any other value,
    // including 0 or negatives, falls back to English.
    const MidLanguage midLanguage = language == 1   ? MidLanguage::TraditionalChinese
                                    : language == 2 ? MidLanguage::SimplifiedChinese
                                                    : MidLanguage::English;
    // The country name is looked up from the slot's MMSI and comes back as a string_view, which is
    // turned into a QString from its UTF-8 bytes.
    MidToCountry(r.mmsi, country, midLanguage);
    c.nationality = QString::fromUtf8(country.data(), static_cast<qsizetype>(country.size()));
    DynamicTexts t = corvane::dynamicTexts(slot, r, c);
    // Of all the dynamic fields, only the nationality is passed through `words.translate`.
    words.translate(t, {static_cast<std::size_t>(DynamicField::Nationality)});
    return t;
}

StaticTexts ViewerCore::staticTexts(int slot) const {
    if (slot < 0 || slot >= count()) {
        return {};
    }
    StaticTexts t = corvane::staticTexts(slot, table.slots[static_cast<std::size_t>(slot)], shortDateFormat);
    auto at = [](StaticField f) { return static_cast<std::size_t>(f); };
    words.translate(t, {at(StaticField::Name), at(StaticField::CallSign), at(StaticField::Destination)});
    return t;
}

AtonTexts ViewerCore::atonTexts(int slot) const {
    if (slot < 0 || slot >= count()) {
        return {};
    }
    AtonTexts t = corvane::atonTexts(table.slots[static_cast<std::size_t>(slot)]);
    words.translate(t, {static_cast<std::size_t>(AtonField::Name)});
    return t;
}

int ViewerCore::findNext(int selected, const QString& text, SearchMode mode, bool caseSensitive) const {
    // The search sees each slot through two getters, its MMSI and its name as field text, and
    // walks the `count()` slots starting from `selected`.
    return findNextSlot(
        count(), selected, text, mode, caseSensitive,
        [this](int slot) { return table.slots[static_cast<std::size_t>(slot)].mmsi; },
        [this](int slot) { return fieldText(table.slots[static_cast<std::size_t>(slot)].name); });
}

}  // namespace corvane
