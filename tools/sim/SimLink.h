// The simulator's side of the line: a pseudo-terminal that answers only at its own speed, or a
// TCP server on 127.0.0.1 for several clients.
#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "LineAssembler.h"

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace corvane::sim {

class SimLink {
public:
    // A complete received line (CR LF included) and the client it came from.
    using LineHandler = std::function<void(int client, std::string_view line)>;

    virtual ~SimLink() = default;
    void onLine(LineHandler handler) { lineHandler = std::move(handler); }
    virtual void send(int client, const std::string& line) = 0;
    virtual void broadcast(const std::string& line) = 0;
    virtual void setLineSpeed(int bitsPerSecond) = 0;
    [[nodiscard]] virtual QString address() const = 0;  // what the simulator prints first

protected:
    LineHandler lineHandler;
};

class PtyLink final : public SimLink {
public:
    PtyLink() = default;
    ~PtyLink() override;
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    // Creates the pseudo-terminal; false with `error` set on failure.
    bool open(int bitsPerSecond, QString& error);
    void send(int client, const std::string& line) override;
    void broadcast(const std::string& line) override;
    void setLineSpeed(int bitsPerSecond) override { speed = bitsPerSecond; }
    [[nodiscard]] QString address() const override { return slavePath; }

private:
    void readMaster();
    void flushOut();
    void checkPeer();
    [[nodiscard]] bool peerPresent() const;
    [[nodiscard]] bool speedMatches() const;

    int master = -1;
    int speed = 38400;
    QString slavePath;
    std::unique_ptr<QSocketNotifier> readNotifier;
    std::unique_ptr<QSocketNotifier> writeNotifier;
    std::unique_ptr<QTimer> peerTimer;  // waits for a program to open the device again
    QByteArray outBuf;
    LineAssembler assembler;
};

class TcpLink final : public SimLink {
public:
    TcpLink();
    ~TcpLink() override;
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    bool listen(quint16 port, QString& error);
    void send(int client, const std::string& line) override;
    void broadcast(const std::string& line) override;
    void setLineSpeed(int) override {}
    [[nodiscard]] QString address() const override;

private:
    struct Client {
        QTcpSocket* socket = nullptr;  // child of the server
        LineAssembler assembler;
    };
    void accept();
    std::unique_ptr<QTcpServer> server;
    std::map<int, Client> clients;
    int nextId = 1;
};

}  // namespace corvane::sim
