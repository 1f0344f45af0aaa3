// The AIS port: a serial device that delivers received bytes on the GUI thread.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace corvane {

class TComm;

class AisPortLink final : public QObject {
    Q_OBJECT
public:
    explicit AisPortLink(QObject* parent = nullptr);
    ~AisPortLink() override;

    // Opens `device` (a name the system lists or a device path) at `baud` bit/s, 8N1. True when open.
    bool open(const QString& device, int baud);
    void close();
    bool isOpen() const;
    QString device() const { return device_; }
    // Writes a sentence; false when the port is closed or nothing was written.
    bool write(const QByteArray& bytes);

Q_SIGNALS:
    void received(const QByteArray& bytes);
    // The device vanished (adapter pulled, peer closed); the port has been closed.
    void lost();

private:
    void readAvailable(unsigned count);

    std::unique_ptr<TComm> comm_;
    QString device_;
};

}  // namespace corvane
