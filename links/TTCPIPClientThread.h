// The TCP client of the AIS port: one connection to a network AIS device, on the GUI thread.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace corvane {

// Connects to an address or host name and delivers what arrives in reads of at most 2500 bytes.
// OnDisconnect is emitted exactly once per Start: when the peer closes, the connection fails or is
// lost, or Stop is called. The object may be deleted (deleteLater) from a slot of OnDisconnect.
class TTCPIPClientThread final : public QObject {
    Q_OBJECT
public:
    static constexpr int kReceiveSize = 2500;

    explicit TTCPIPClientThread(QObject* parent = nullptr);
    ~TTCPIPClientThread() override;
    TTCPIPClientThread(const TTCPIPClientThread&) = delete;
    TTCPIPClientThread& operator=(const TTCPIPClientThread&) = delete;

    // A dotted address or a host name of 1 to 253 characters; anything else is refused (false).
    bool SetAddress(const QString& address);
    void SetPort(quint16 port) { port_ = port; }
    [[nodiscard]] QString Address() const { return address_; }
    [[nodiscard]] quint16 Port() const { return port_; }

    void Start();
    // Nothing for no bytes; otherwise 1 when handed to the socket, 0 when that failed (the
    // connection is then stopped).
    int Send(const QByteArray& bytes);
    void Stop();
    [[nodiscard]] bool IsConnected() const;
    [[nodiscard]] bool IsRunning() const { return running_; }

Q_SIGNALS:
    void OnConnected();
    void OnData(const QByteArray& bytes);
    void OnDisconnect();

private:
    void readAll();
    void finish();

    QTcpSocket* socket_;  // child
    QString address_;
    quint16 port_ = 0;
    bool running_ = false;
};

}  // namespace corvane
