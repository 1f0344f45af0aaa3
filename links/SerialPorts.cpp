// Port discovery on QSerialPortInfo, and the hot-plug watcher.
#include "SerialPorts.h"

#include <QCollator>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>

namespace corvane {

void SortPortNames(QStringList& names) {
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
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

SerialPortWatcher::SerialPortWatcher(QObject* parent, Lister listPorts, int intervalMs)
    : QObject(parent), lister(std::move(listPorts)), timer(new QTimer(this)) {
    if (!lister) lister = PresentPorts;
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
        if (!now.contains(name)) emit portRemoved(name);
    }
    for (const QString& name : std::as_const(now)) {
        if (!before.contains(name)) emit portArrived(name);
    }
}

}  // namespace corvane
