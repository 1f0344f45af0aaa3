// Port discovery on QSerialPortInfo, and the hot-plug watcher.
#include "SerialPorts.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QDateTime>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace corvane {

namespace {

// Natural order: runs of digits compare by their value, everything else case-insensitively.
bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            while (da.size() > 1 && da.front() == u'0') da = da.mid(1);
            while (db.size() > 1 && db.front() == u'0') db = db.mid(1);
            if (da.size() != db.size()) return da.size() < db.size();
            if (const int c = da.compare(db); c != 0) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b;  // equal but for case or leading zeros: a stable, total order
}

}  // namespace

void SortPortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), naturalLess);
    names.removeDuplicates();
}

QStringList PresentPorts() {
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) names.append(info.portName());
    SortPortNames(names);
    return names;
}

SerialPortLists EnumeratePorts() {
    SerialPortLists lists;
    lists.present = PresentPorts();
    for (const QString& name : std::as_const(lists.present)) {
        QSerialPort probe;
        probe.setPortName(name);
        if (probe.open(QIODevice::ReadWrite)) {
            probe.close();
            lists.openable.append(name);
        }
    }
    return lists;
}

PortLister ListWhenFolderChanges(PortLister lister, std::string folder, int fullEveryMs) {
    struct Gate {
        timespec changed{};                 // the folder's time stamp at the last listing
        std::int64_t listedAtMs = 0;        // wall time of the last listing
        bool listed = false;
        QStringList ports;
    };
    auto gate = std::make_shared<Gate>();
    return [lister = std::move(lister), folder = std::move(folder), fullEveryMs, gate]() -> QStringList {
        struct stat st {};
        const bool seen = ::stat(folder.c_str(), &st) == 0;
        const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
        const std::int64_t changedMs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
        const bool same = seen && gate->listed && st.st_mtim.tv_sec == gate->changed.tv_sec && st.st_mtim.tv_nsec == gate->changed.tv_nsec;
        // (file time stamps advance by clock ticks: a change within a second of the listing may
        // share its stamp with a later one)
        const bool settled = gate->listedAtMs - changedMs > 1000;
        const bool due = nowMs - gate->listedAtMs >= fullEveryMs || nowMs < gate->listedAtMs;
        if (same && settled && !due) return gate->ports;
        gate->ports = lister();
        gate->changed = st.st_mtim;
        gate->listedAtMs = nowMs;
        gate->listed = seen;
        return gate->ports;
    };
}

SerialPortWatcher::SerialPortWatcher(QObject* parent, Lister listPorts, int intervalMs)
    : QObject(parent), lister(std::move(listPorts)), timer(new QTimer(this)) {
    if (!lister) lister = ListWhenFolderChanges(PresentPorts, "/dev", 30'000);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, &SerialPortWatcher::poll);
}

void SerialPortWatcher::start() {
    known = lister();
    SortPortNames(known);
    timer->start();
}

void SerialPortWatcher::stop() { timer->stop(); }

bool SerialPortWatcher::isRunning() const { return timer->isActive(); }

void SerialPortWatcher::poll() {
    QStringList now = lister();
    SortPortNames(now);
    if (now == known) return;
    const QStringList before = std::exchange(known, now);
    // removals first: a port that moved to another name is gone before it reappears
    for (const QString& name : before) {
        if (!now.contains(name)) Q_EMIT portRemoved(name);
    }
    for (const QString& name : std::as_const(now)) {
        if (!before.contains(name)) Q_EMIT portArrived(name);
    }
}

}  // namespace corvane
