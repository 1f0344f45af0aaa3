// The system asking the viewer to end (SIGTERM at shutdown, SIGHUP when its session ends): the
// signal only wakes the event loop, which then closes the window the ordinary way, settings saved.
#pragma once
#include <QObject>

#include <array>

class QSocketNotifier;

namespace corvane {

class ShutdownSignal final : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM and SIGHUP from now on. One at a time.
    explicit ShutdownSignal(QObject* parent = nullptr);
    ~ShutdownSignal() override;
    ShutdownSignal(const ShutdownSignal&) = delete;
    ShutdownSignal& operator=(const ShutdownSignal&) = delete;

    bool installed() const { return notifier_ != nullptr; }

Q_SIGNALS:
    void received(int signal);

private:
    void readSignals();

    std::array<int, 2> pipe_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace corvane
