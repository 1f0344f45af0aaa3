// Port discovery: the serial ports present, the ones that can be opened now, and a hot-plug watcher.
#pragma once
#include <QObject>
#include <QStringList>

#include <functional>
#include <string>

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

using PortLister = std::function<QStringList()>;

// A lister that asks `lister` again only when the device folder changed since it last did (a
// device node plugged in or pulled out changes the folder's time stamp), when that change came so
// shortly before the listing that a second one in the same clock tick could hide behind it, or when
// `fullEveryMs` passed; else it gives the list it has. Listing the ports walks every terminal
// device of the system (milliseconds of file-system calls on the window's thread each second); a
// look at the folder is one call. A folder that cannot be read lists every time.
[[nodiscard]] PortLister ListWhenFolderChanges(PortLister lister, std::string folder, int fullEveryMs);

// Polls the present ports once a second and reports differences as "port arrived" and
// "port removed". The list source can be replaced (tests, or another system service); by default
// it is PresentPorts when /dev changes, and at least every 30 seconds.
class SerialPortWatcher final : public QObject {
    Q_OBJECT
public:
    using Lister = PortLister;
    explicit SerialPortWatcher(QObject* parent = nullptr, Lister lister = {}, int intervalMs = 1000);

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
