// Every alert of a watch with the times it was raised, acknowledged and cleared: dangerous and
// lost targets, AIS MOB devices, SART/MOB/EPIRB distress and safety messages. Kept for the run
// (2000 records: every open alert, and the newest of those cleared), shown in the Alert History
// window and written as CSV.
#pragma once
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

namespace corvane {

enum class AlertKind { Dangerous, Lost, Mob, Distress, SafetyMessage };

struct AlertRecord {
    AlertKind kind = AlertKind::Dangerous;
    std::uint32_t mmsi = 0;
    QString detail;  // name or text
    QDateTime raised;
    QDateTime acknowledged;  // invalid while not acknowledged
    QDateTime cleared;       // invalid while the condition lasts
};

class AlertHistory {
public:
    static constexpr std::size_t kCapacity = 2000;

    // Opens a record, unless one of the same kind and station is still open.
    void raise(AlertKind kind, std::uint32_t mmsi, const QString& detail, const QDateTime& now);
    // Acknowledges the open records of a kind (of one station when `mmsi` is not 0).
    void acknowledge(AlertKind kind, const QDateTime& now, std::uint32_t mmsi = 0);
    // Closes the open record of a kind and station (every open one of the kind when `mmsi` is 0).
    void clear(AlertKind kind, const QDateTime& now, std::uint32_t mmsi = 0);
    bool isOpen(AlertKind kind, std::uint32_t mmsi) const;
    const std::deque<AlertRecord>& records() const { return records_; }
    // One header line and one line per record, oldest first; texts quoted where they need it.
    QString csv(const std::function<QString(AlertKind)>& kindName) const;

private:
    std::deque<AlertRecord> records_;
};

}  // namespace corvane
