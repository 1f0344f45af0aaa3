// The alert history and its CSV form.
#include "AlertHistory.h"

#include <algorithm>

namespace corvane {
namespace {

QString stamp(const QDateTime& t) { return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); }

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

// A second raise for the same kind and MMSI while a record is still open adds nothing, so the
// first raise time and detail are kept until clear closes that record.
void AlertHistory::raise(AlertKind kind, std::uint32_t mmsi, const QString& detail, const QDateTime& now) {
    if (isOpen(kind, mmsi)) {
        return;
    }
    if (records_.size() >= kCapacity) {
        // The oldest cleared record makes room: an alert still open (a distress device heard all
        // day) stays, however many alerts came and went since. Only a history of open alerts
        // alone loses its oldest.
        const auto cleared = std::find_if(records_.begin(), records_.end(), [](const AlertRecord& r) { return r.cleared.isValid(); });
        records_.erase(cleared != records_.end() ? cleared : records_.begin());
    }
    records_.push_back({kind, mmsi, detail, now, {}, {}});
}

// Only records still open and not yet acknowledged are stamped, so a repeated acknowledge keeps
// the first time; an MMSI of 0 matches every station of the kind.
void AlertHistory::acknowledge(AlertKind kind, const QDateTime& now, std::uint32_t mmsi) {
    for (AlertRecord& r : records_) {
        if (r.kind == kind && (mmsi == 0 || r.mmsi == mmsi) && !r.cleared.isValid() && !r.acknowledged.isValid()) {
            r.acknowledged = now;
        }
    }
}

// The cleared time is set only once: a record already cleared keeps its time, and after this
// isOpen is false, so the next raise opens a new record.
void AlertHistory::clear(AlertKind kind, const QDateTime& now, std::uint32_t mmsi) {
    for (AlertRecord& r : records_) {
        if (r.kind == kind && (mmsi == 0 || r.mmsi == mmsi) && !r.cleared.isValid()) {
            r.cleared = now;
        }
    }
}

// Unlike acknowledge and clear, the MMSI must match exactly here, so 0 is only the station 0 and
// never a wildcard.
bool AlertHistory::isOpen(AlertKind kind, std::uint32_t mmsi) const {
    for (const AlertRecord& r : records_) {
        if (r.kind == kind && r.mmsi == mmsi && !r.cleared.isValid()) {
            return true;
        }
    }
    return false;
}

// The MMSI is padded to nine digits (2110 becomes 000002110), and empty time fields mark a record
// not yet acknowledged or cleared. The kind name comes from the caller and is quoted like the
// detail.
QString AlertHistory::csv(const std::function<QString(AlertKind)>& kindName) const {
    QString out = QStringLiteral("Alert,MMSI,Details,Raised,Acknowledged,Cleared\n");
    for (const AlertRecord& r : records_) {
        out += csvField(kindName(r.kind)) + QLatin1Char(',') + QString::asprintf("%09u", r.mmsi) + QLatin1Char(',') +
               csvField(r.detail) + QLatin1Char(',') + stamp(r.raised) + QLatin1Char(',') + stamp(r.acknowledged) +
               QLatin1Char(',') + stamp(r.cleared) + QLatin1Char('\n');
    }
    return out;
}

}  // namespace corvane
