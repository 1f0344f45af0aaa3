// Port discovery: the serial ports present, the ones that can be opened now, and a hot-plug watcher.
#pragma once
#include <QObject>
#include <QStringList>

#include <functional>

class QTimer;

namespace corvane {

// The two port lists of the programs, each sorted ascending in natural order (COM2 before
// COM10, ttyUSB2 before ttyUSB10). Names are the system's: "ttyUSB0" on Linux, "COM3" on Windows.
// Pseudo-terminals are never listed; they can always be typed as a device path.
struct SerialPortLists {
    QStringList present;   // every serial port the system reports
    QStringList openable;  // the present ports that could be opened exclusively just now
};

// Lists the ports and tries to open each (closing it again at once).
[[nodiscard]] SerialPortLists EnumeratePorts();
// Only the present ports (cheap: opens nothing).
[[nodiscard]] QStringList PresentPorts();
// Sorts port names in place in natural order.
void SortPortNames(QStringList& names);

// Polls the present ports once a second and reports differences as "port arrived" and
// "port removed". The list source can be replaced (tests, or another system service).
class SerialPortWatcher final : public QObject {
    Q_OBJECT
public:
    using Lister = std::function<QStringList()>;
    explicit SerialPortWatcher(QObject* parent = nullptr, Lister lister = PresentPorts, int intervalMs = 1000);

    void start();  // takes the current list as known and starts polling
    void stop();
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] QStringList knownPorts() const { return known; }
    void poll();   // one comparison now

Q_SIGNALS:
    void portArrived(const QString& name);
    void portRemoved(const QString& name);

private:
    Lister lister;
    QTimer* timer;  // child
    QStringList known;
};

}  // namespace corvane
