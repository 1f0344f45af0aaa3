// Drives the simulator as a process and talks to it like the programs do.
#pragma once
#include <QProcess>
#include <QTcpSocket>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Builders.h"
#include "EventWait.h"
#include "LineAssembler.h"
#include "SentenceLayer.h"
#include "TComm.h"

namespace corvane::test {

// The simulator process. Its first output line is its address (device path or 127.0.0.1:PORT).
class SimProcess {
public:
    explicit SimProcess(const QStringList& args) {
        process.setProgram(QStringLiteral(CORVANE_SIM_PATH));
        process.setArguments(args);
        process.start();
        if (process.waitForStarted(10000) && waitFor([this] { return process.canReadLine() || process.state() != QProcess::Running; }, 90000) &&
            process.canReadLine()) {
            address = QString::fromLocal8Bit(process.readLine()).trimmed();
        }
    }
    ~SimProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    [[nodiscard]] bool started() const { return !address.isEmpty(); }
    [[nodiscard]] quint16 tcpPort() const { return static_cast<quint16>(address.section(':', -1).toUInt()); }
    // Sends a signal and returns the exit code (-1 when it did not end normally).
    int stop(int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
        if (!process.waitForFinished(20000)) return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QString errors() { return QString::fromLocal8Bit(process.readAllStandardError()); }

    QProcess process;
    QString address;
};

// The checksummed text of a line built or composed by the sentence layer, CR LF included.
template <class Builder>
std::string line(Builder&& build) {
    std::array<char, 128> buf{};
    if (!build(std::span<char>(buf))) return {};
    return std::string(buf.data());
}

inline std::string formatted(const NmeaSentence& record) {
    return line([&](std::span<char> out) { return FormatSentence(out, record); });
}

inline NmeaSentence record(std::string_view talker, std::string_view formatter) {
    NmeaSentence s{};
    s.start = '$';
    assignText(s.talker, talker);
    assignText(s.formatter, formatter);
    return s;
}

// Collects the lines a peer receives, without CR LF.
struct Lines {
    void feed(std::string_view bytes) {
        assembler.feed(bytes, [this](const AssembledLine& l) { all.emplace_back(l.text); });
    }
    [[nodiscard]] std::optional<std::string> find(const std::function<bool(const std::string&)>& match) const {
        for (const std::string& l : all) {
            if (match(l)) return l;
        }
        return std::nullopt;
    }
    [[nodiscard]] std::size_t count(const std::function<bool(const std::string&)>& match) const {
        std::size_t n = 0;
        for (const std::string& l : all) n += match(l) ? 1 : 0;
        return n;
    }
    LineAssembler assembler;
    std::vector<std::string> all;
};

// A client on the simulator's TCP port.
struct TcpPeer {
    explicit TcpPeer(quint16 port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            const QByteArray data = socket.readAll();
            lines.feed(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        connected = socket.waitForConnected(10000);
    }
    void send(const std::string& text) {
        socket.write(text.data(), static_cast<qint64>(text.size()));
        socket.flush();
    }
    QTcpSocket socket;
    Lines lines;
    bool connected = false;
};

// A program on the simulator's pseudo-terminal, through the serial component.
struct SerialPeer {
    SerialPeer(const QString& device, TBaudRate rate) {
        QObject::connect(&comm, &TComm::OnRxChar, [this](TThreadComm* sender, quint32 count) {
            std::vector<char> buf(count);
            const int n = sender->Read(buf.data(), static_cast<int>(count));
            if (n > 0) lines.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        });
        comm.SetDeviceName(device);
        comm.SetBaudRate(rate);
        comm.Open();
    }
    void send(const std::string& text) { comm.Write(text.data(), static_cast<int>(text.size())); }
    TComm comm;
    Lines lines;
};

// Parses a received line (without CR LF) with the configuration program's sentence layer.
inline std::optional<NmeaSentence> parse(const std::string& text) {
    SentenceLayer layer(Variant::Config);
    if (!ParseSentence(layer, text + "\r\n")) return std::nullopt;
    return layer.sentence;
}

inline std::function<bool(const std::string&)> parsesAs(std::string_view formatter, char direction = 0) {
    return [formatter = std::string(formatter), direction](const std::string& l) {
        const auto s = parse(l);
        return s && s->formatterText() == formatter && (direction == 0 || s->direction == direction);
    };
}

inline std::function<bool(const std::string&)> startsWith(std::string prefix) {
    return [prefix = std::move(prefix)](const std::string& l) { return l.rfind(prefix, 0) == 0; };
}

}  // namespace corvane::test
