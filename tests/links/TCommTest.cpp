// TComm on real pseudo-terminals, and against the transponder simulator started as a process.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "LineAssembler.h"
#include "PtyPair.h"
#include "TComm.h"

using corvane::TBaudRate;
using corvane::TComm;
using corvane::TThreadComm;
using corvane::test::PtyPair;
using corvane::test::settle;
using corvane::test::waitFor;

namespace {

// Records every event of a component in the order the handlers ran.
struct EventLog {
    // Each lambda captures this and is tied to no context object, so the log must stay alive as
    // long as comm can emit. Link errors and port loss are kept apart from names, so names holds
    // only the event signals, in the order they were emitted.
    explicit EventLog(TComm& comm) {
        QObject::connect(&comm, &TComm::OnBreak, [this](TThreadComm*) { names.push_back("Break"); });
        QObject::connect(&comm, &TComm::OnCts, [this](TThreadComm*) { names.push_back("Cts"); });
        QObject::connect(&comm, &TComm::OnDsr, [this](TThreadComm*) { names.push_back("Dsr"); });
        QObject::connect(&comm, &TComm::OnError, [this](TThreadComm*, int) { names.push_back("Error"); });
        QObject::connect(&comm, &TComm::OnRing, [this](TThreadComm*) { names.push_back("Ring"); });
        QObject::connect(&comm, &TComm::OnRlsd, [this](TThreadComm*) { names.push_back("Rlsd"); });
        // Besides the name, the byte count passed with each OnRxChar is kept, so tests can check
        // how many bytes were waiting when the event fired.
        QObject::connect(&comm, &TComm::OnRxChar, [this](TThreadComm*, quint32 n) {
            names.push_back("RxChar");
            counts.push_back(n);
        });
        QObject::connect(&comm, &TComm::OnRxFlag, [this](TThreadComm*) { names.push_back("RxFlag"); });
        QObject::connect(&comm, &TComm::OnTxEmpty, [this](TThreadComm*) { names.push_back("TxEmpty"); });
        QObject::connect(&comm, &TComm::OnComStatEvent,
                         [this](TThreadComm*, quint32, corvane::TComStat) { names.push_back("ComStat"); });
        QObject::connect(&comm, &TComm::OnLinkError, [this](TThreadComm*, const QString& m, int code) {
            errors.push_back(m);
            codes.push_back(code);
        });
        // A counter rather than a flag, so tests can check that a vanished device is reported
        // exactly once.
        QObject::connect(&comm, &TComm::OnPortLost, [this](TThreadComm*) { ++lost; });
    }
    std::vector<std::string> names;
    std::vector<quint32> counts;
    QStringList errors;
    std::vector<int> codes;
    int lost = 0;
};

// Opens the component on a device, as the programs do.
bool openOn(TComm& comm, const QString& device) {
    // Success is read back from IsOpen, because a device that cannot be opened leaves the
    // component closed without raising a link error.
    comm.SetDeviceName(device);
    comm.Open();
    return comm.IsOpen();
}

// Reads what OnRxChar reports and cuts it into lines, as both programs' receive handlers do.
struct Receiver {
    explicit Receiver(TComm& comm) {
        // The buffer is sized to the count the event reports. Read may return fewer bytes, or -1
        // on a closed port, so only a positive n is fed to the assembler. The assembler keeps a
        // partial line between events, so a line split across two reads still comes out whole.
        QObject::connect(&comm, &TComm::OnRxChar, [this](TThreadComm* sender, quint32 count) {
            std::vector<char> buf(count);
            const int n = sender->Read(buf.data(), static_cast<int>(count));
            if (n > 0) {
                assembler.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)),
                               [this](const corvane::AssembledLine& l) { lines.emplace_back(l.text); });
            }
        });
    }
    // A linear search over every line assembled so far, so a line from any earlier event counts.
    [[nodiscard]] bool has(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    corvane::LineAssembler assembler;
    std::vector<std::string> lines;
};

}  // namespace

// A freshly made component, checked without opening, so these values come from construction alone.
TEST(TComm, DefaultsAreThoseOfTheComponent) {
    TComm comm;
    EXPECT_EQ(comm.DeviceName(), "Com2");
    EXPECT_EQ(comm.ReadBufSize(), 4096);
    EXPECT_EQ(comm.WriteBufSize(), 2048);
    EXPECT_EQ(comm.MonitorEvents(), corvane::kAllCommEvents);
    EXPECT_EQ(comm.BaudRate(), TBaudRate::br9600);
    EXPECT_EQ(comm.Parity(), corvane::TParity::paNone);
    EXPECT_EQ(comm.StopBits(), corvane::TStopBits::sb10);
    EXPECT_EQ(comm.DataBits(), corvane::TDataBits::da8);
    EXPECT_EQ(comm.FlowControl(), corvane::TFlowControl::fcDefault);
    EXPECT_EQ(comm.EventChars().XOnChar(), 17);
    EXPECT_EQ(comm.EventChars().XOffChar(), 19);
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(TThreadComm::SystemPortName("\\\\.\\COM3"), "COM3");
    EXPECT_EQ(corvane::BaudRateValue(TBaudRate::br256000), 256000);
    EXPECT_EQ(corvane::BaudRateFromValue(38400), TBaudRate::br38400);
}

// An absent path, a bare name, a prefixed Windows name and an empty string must all fail quietly.
// Afterwards, Read and Write on the closed component return -1.
TEST(TComm, MissingDeviceStaysClosedWithoutError) {
    TComm comm;
    EventLog log(comm);
    for (const char* name : {"/dev/corvane-no-such-port", "Com2", "\\\\.\\COM7", ""}) {
        SCOPED_TRACE(name);
        comm.SetDeviceName(QString::fromLatin1(name));
        comm.Open();
        EXPECT_FALSE(comm.IsOpen());
    }
    EXPECT_TRUE(log.errors.isEmpty());
    char buf[8];
    EXPECT_EQ(comm.Read(buf, 8), -1);
    EXPECT_EQ(comm.Write("x", 1), -1);
}

// One Receiver, connected once, keeps working through five Open/Close cycles on the same device.
TEST(TComm, OpensAndClosesAnyNumberOfTimes) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TComm comm;
    Receiver rx(comm);
    comm.SetDeviceName(pty.device());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        comm.Open();
        ASSERT_TRUE(comm.IsOpen());
        char buf[4];
        // A zero-length read on an open port returns 0, unlike the -1 returned once the port is
        // closed.
        EXPECT_EQ(comm.Read(buf, 0), 0);
        // The round number is appended so each round waits for its own line. In round 3 the line
        // is $PTST,,,,,00013, which no earlier round wrote.
        const std::string line = "$PTST,,,,,0001" + std::to_string(round);
        ASSERT_TRUE(pty.write(QByteArray::fromStdString(line + "\r\n")));
        EXPECT_TRUE(waitFor([&] { return rx.has(line); }));
        comm.Close();
        EXPECT_FALSE(comm.IsOpen());
        EXPECT_EQ(comm.Read(buf, 4), -1);
        EXPECT_EQ(comm.Write("$", 1), -1);
        comm.Close();  // closing a closed port does nothing
    }
}

// A second Open on an open port raises exactly one link error with code -1. The same text is kept
// in LastLinkError, and the running port still delivers data.
TEST(TComm, OpenWhileOpenIsALinkErrorAndThePortKeepsRunning) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TComm comm;
    EventLog log(comm);
    Receiver rx(comm);
    ASSERT_TRUE(openOn(comm, pty.device()));
    comm.Open();
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_EQ(log.errors.front(), "Port already assigned (open) (Error: -1)");
    EXPECT_EQ(log.codes.front(), -1);
    EXPECT_EQ(comm.LastLinkError(), "Port already assigned (open) (Error: -1)");
    EXPECT_TRUE(comm.IsOpen());
    ASSERT_TRUE(pty.write("$GPGLL,,,,,,V*27\r\n"));
    EXPECT_TRUE(waitFor([&] { return rx.has("$GPGLL,,,,,,V*27"); }));
}

// While open, SetDeviceName is ignored, so the write goes to the first device. After Close the new
// name takes effect, and nothing more reaches the first device.
TEST(TComm, DeviceNameChangesOnlyWhileClosed) {
    PtyPair first;
    PtyPair second;
    ASSERT_TRUE(first.ok() && second.ok());
    TComm comm;
    Receiver rx(comm);
    ASSERT_TRUE(openOn(comm, first.device()));
    comm.SetDeviceName(second.device());
    EXPECT_EQ(comm.DeviceName(), first.device()) << "ignored while open";
    ASSERT_EQ(comm.Write("A\r\n", 3), 3);
    EXPECT_TRUE(waitFor([&] { return first.readAvailable() == "A\r\n"; }));
    comm.Close();
    ASSERT_TRUE(openOn(comm, second.device()));
    ASSERT_EQ(comm.Write("B\r\n", 3), 3);
    EXPECT_TRUE(waitFor([&] { return second.readAvailable() == "B\r\n"; }));
    EXPECT_TRUE(first.readAvailable().isEmpty());
}

// Each baud change on the open port is checked against the speed the pseudo-terminal reports, with
// no reopen in between.
TEST(TComm, LineSettingsApplyAtOnceWhileOpen) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TComm comm;
    EventLog log(comm);
    Receiver rx(comm);
    comm.SetDeviceName(pty.device());
    comm.SetBaudRate(TBaudRate::br4800);
    comm.Open();
    ASSERT_TRUE(comm.IsOpen());
    EXPECT_EQ(pty.speed(), B4800);
    const struct {
        const char* legend;
        TBaudRate rate;
        speed_t expected;
    } rows[] = {{"up to 38400", TBaudRate::br38400, B38400},
                {"up to 115200", TBaudRate::br115200, B115200},
                {"down to 9600", TBaudRate::br9600, B9600}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        comm.SetBaudRate(row.rate);
        EXPECT_TRUE(comm.IsOpen());
        EXPECT_EQ(pty.speed(), row.expected);
    }
    // the same open port still carries data after the changes
    ASSERT_TRUE(pty.write("$GPZDA\r\n"));
    EXPECT_TRUE(waitFor([&] { return rx.has("$GPZDA"); }));
    EXPECT_TRUE(log.errors.isEmpty());
    // a pseudo-terminal refuses 7 data bits: a link error, the port stays open
    comm.SetDataBits(corvane::TDataBits::da7);
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors.front().startsWith("Error updating DataControlBlock (Error: ")) << log.errors.front().toStdString();
    EXPECT_TRUE(comm.IsOpen());
}

// Two properties are checked: a write is synchronous, and lines arriving in pieces are reassembled
// in order.
TEST(TComm, WritesAndReadsFullSentences) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TComm comm;
    Receiver rx(comm);
    comm.SetDeviceName(pty.device());
    comm.SetBaudRate(TBaudRate::br38400);
    comm.Open();
    ASSERT_TRUE(comm.IsOpen());
    const QByteArray sentence = "$PVXQ,C,DBG,30,1,101,1,102,1,122,7*5B\r\n";
    ASSERT_EQ(comm.Write(sentence.constData(), static_cast<int>(sentence.size())), sentence.size());
    // the bytes are on the line when Write returns, without running the event loop
    EXPECT_EQ(pty.readAvailable(), sentence);
    // a long burst arriving in pieces comes out as whole lines
    QByteArray burst;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        // The numeric suffix runs from 10 to 99 and then wraps: i = 95 gives 10 + 5 = 15.
        const std::string line = "!AIVDM,1,1,,A,13u08p0000QDeLNO=PvHU3M>0>`<,0*" + std::to_string(10 + i % 90);
        expected.push_back(line);
        burst += QByteArray::fromStdString(line + "\r\n");
    }
    // Writing in 37-byte slices cuts most lines across two or more receive events.
    for (qsizetype at = 0; at < burst.size(); at += 37) ASSERT_TRUE(pty.write(burst.mid(at, 37)));
    // The wait allows more lines than expected; the equality check afterwards then rejects any
    // extra, missing or reordered line.
    EXPECT_TRUE(waitFor([&] { return rx.lines.size() >= expected.size(); }));
    EXPECT_EQ(rx.lines, expected);
}

// Writing 1000-byte blocks, up to 2000 times, must either succeed with all 1000 bytes or be
// refused with 0, never a partial count. The loop stops at the first refusal.
TEST(TComm, WritesToADeviceThatTakesNothingFailInsteadOfPilingUp) {
    PtyPair pty;  // the test never reads the device's output
    ASSERT_TRUE(pty.ok());
    TComm comm;
    comm.SetBaudRate(TBaudRate::br115200);
    ASSERT_TRUE(openOn(comm, pty.device()));
    const std::string block(1000, 'x');
    int refused = 0;
    for (int i = 0; i < 2000 && refused == 0; ++i) {
        const int n = comm.Write(block.data(), static_cast<int>(block.size()));
        ASSERT_TRUE(n == 0 || n == 1000) << n;
        refused += n == 0 ? 1 : 0;
    }
    EXPECT_EQ(refused, 1) << "the output queue filled up and a write failed";
    EXPECT_TRUE(comm.IsOpen());
    // once the device takes its data again, writing works again
    ASSERT_TRUE(waitFor([&] {
        (void)pty.readAvailable();
        return comm.Write("y", 1) == 1;
    }));
}

// Each block opens its own component on the same pseudo-terminal with different settings. Every
// component is destroyed at the end of its block, before the next one opens.
TEST(TComm, EventsComeInTheFixedOrderAndOnlyWhenMonitored) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    {
        TComm comm;
        EventLog log(comm);
        ASSERT_TRUE(openOn(comm, pty.device()));
        ASSERT_TRUE(pty.write("AB\r\n"));
        ASSERT_TRUE(waitFor([&] { return log.names.size() >= 2; }));
        EXPECT_EQ(log.names[0], "RxChar");
        EXPECT_EQ(log.names[1], "ComStat") << "OnComStatEvent comes last";
        // The four bytes of AB\r\n are reported as a count of 4.
        EXPECT_EQ(log.counts.front(), 4U);
        // nothing was read: the next event reports all bytes waiting
        log.names.clear();
        ASSERT_TRUE(pty.write("C"));
        ASSERT_TRUE(waitFor([&] { return log.counts.size() >= 2; }));
        // The handlers do not read, so the 4 old bytes plus C make 5 waiting.
        EXPECT_EQ(log.counts.back(), 5U);
        // the last byte of a write leaving the port is reported after the write
        log.names.clear();
        ASSERT_EQ(comm.Write("Z", 1), 1);
        EXPECT_TRUE(log.names.empty()) << "no handler runs inside Write";
        ASSERT_TRUE(waitFor([&] { return log.names.size() >= 2; }));
        EXPECT_EQ(log.names[0], "TxEmpty");
        EXPECT_EQ(log.names[1], "ComStat");
    }
    {
        TComm comm;
        EventLog log(comm);
        comm.SetDeviceName(pty.device());
        // The mask is set before Open, because a change made while the port is open is ignored.
        comm.SetMonitorEvents(corvane::evTxEmpty);
        comm.Open();
        ASSERT_TRUE(comm.IsOpen());
        comm.SetMonitorEvents(corvane::kAllCommEvents);  // ignored while open
        EXPECT_EQ(comm.MonitorEvents(), corvane::evTxEmpty);
        ASSERT_TRUE(pty.write("AB\r\n"));
        settle(300);
        EXPECT_TRUE(log.names.empty()) << "received characters are not monitored";
    }
    {
        TComm comm;
        EventLog log(comm);
        comm.SetDeviceName(pty.device());
        // Setting the event character to a newline makes its arrival raise OnRxFlag after OnRxChar
        // and before OnComStatEvent.
        comm.EventChars().SetEvtChar('\n');
        comm.Open();
        ASSERT_TRUE(comm.IsOpen());
        ASSERT_TRUE(pty.write("A\n"));
        ASSERT_TRUE(waitFor([&] { return log.names.size() >= 3; }));
        EXPECT_EQ(log.names, (std::vector<std::string>{"RxChar", "RxFlag", "ComStat"}));
    }
}

namespace {
// Hands an event mask to the dispatcher, as the port layer does for the events it sees.
class MaskedComm : public TThreadComm {
public:
    using TThreadComm::dispatch;
};
}  // namespace

// The handlers are connected in the reverse of the expected order, so the order seen comes from
// dispatch and not from connection order. OnComStatEvent reports the mask it was given, which is
// checked against each row.
TEST(TComm, DeliveredMaskRunsItsHandlersInTheFixedOrder) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    MaskedComm comm;
    std::vector<std::string> names;
    QObject::connect(&comm, &TThreadComm::OnTxEmpty, [&](TThreadComm*) { names.push_back("TxEmpty"); });
    QObject::connect(&comm, &TThreadComm::OnRxFlag, [&](TThreadComm*) { names.push_back("RxFlag"); });
    QObject::connect(&comm, &TThreadComm::OnRxChar, [&](TThreadComm*, quint32) { names.push_back("RxChar"); });
    QObject::connect(&comm, &TThreadComm::OnRlsd, [&](TThreadComm*) { names.push_back("Rlsd"); });
    QObject::connect(&comm, &TThreadComm::OnRing, [&](TThreadComm*) { names.push_back("Ring"); });
    QObject::connect(&comm, &TThreadComm::OnError, [&](TThreadComm*, int) { names.push_back("Error"); });
    QObject::connect(&comm, &TThreadComm::OnDsr, [&](TThreadComm*) { names.push_back("Dsr"); });
    QObject::connect(&comm, &TThreadComm::OnCts, [&](TThreadComm*) { names.push_back("Cts"); });
    QObject::connect(&comm, &TThreadComm::OnBreak, [&](TThreadComm*) { names.push_back("Break"); });
    quint32 status = 0;
    QObject::connect(&comm, &TThreadComm::OnComStatEvent, [&](TThreadComm*, quint32 mask, corvane::TComStat) {
        names.push_back("ComStat");
        status = mask;
    });
    // Dispatching before Open must emit nothing, not even OnComStatEvent.
    comm.dispatch(corvane::kAllCommEvents);
    EXPECT_TRUE(names.empty()) << "a closed port delivers nothing";
    comm.SetDeviceName(pty.device());
    comm.Open();
    ASSERT_TRUE(comm.IsOpen());
    const struct {
        const char* legend;
        corvane::TCommEventTypes mask;
        std::vector<std::string> expected;
    } rows[] = {
        {"all nine with nothing received: no RxChar",
         corvane::kAllCommEvents,
         {"Break", "Cts", "Dsr", "Error", "Ring", "Rlsd", "RxFlag", "TxEmpty", "ComStat"}},
        {"ring and break", corvane::evRing | corvane::evBreak, {"Break", "Ring", "ComStat"}},
        {"a bit outside the nine", 0x200, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        names.clear();
        // A mask with no known bit emits no handler at all, including OnComStatEvent, so status is
        // only compared for rows that expect something.
        comm.dispatch(row.mask);
        EXPECT_EQ(names, row.expected);
        if (!row.expected.empty()) {
            EXPECT_EQ(status, row.mask);
        }
    }
}

// Received data and a TxEmpty are both pending when Close is called. Half a second of event loop
// afterwards must still deliver nothing.
TEST(TComm, NoHandlerRunsAfterClose) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TComm comm;
    EventLog log(comm);
    ASSERT_TRUE(openOn(comm, pty.device()));
    ASSERT_TRUE(pty.write("$GPGGA,pending\r\n"));
    ASSERT_EQ(comm.Write("x", 1), 1);  // a TxEmpty event is pending too
    comm.Close();
    settle(500);
    EXPECT_TRUE(log.names.empty());
    // a handler that closes the port stops the rest of that event's handlers
    comm.Open();
    ASSERT_TRUE(comm.IsOpen());
    log.names.clear();
    // This handler is connected after the EventLog's handler, so the log records RxChar first.
    // Then the port is closed, and OnComStatEvent for that event must not follow.
    auto closer = QObject::connect(&comm, &TComm::OnRxChar, [&comm](TThreadComm*, quint32) { comm.Close(); });
    ASSERT_TRUE(pty.write("Q"));
    ASSERT_TRUE(waitFor([&] { return !comm.IsOpen(); }));
    settle(200);
    EXPECT_EQ(log.names, (std::vector<std::string>{"RxChar"})) << "no OnComStatEvent after the handler closed the port";
    QObject::disconnect(closer);
}

TEST(TComm, ModemLinesReportTheirErrors) {
    TComm comm;
    EventLog log(comm);
    // On a closed port, each modem-line call raises its own Port not open error with code -1.
    comm.SetDtr(true);
    comm.SetRts(false);
    ASSERT_EQ(log.errors.size(), 2);
    EXPECT_EQ(log.errors[0], "Port not open (Error: -1)");
    EXPECT_EQ(log.errors[1], "Port not open (Error: -1)");
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(openOn(comm, pty.device()));
    // A pseudo-terminal has no modem lines, so each call on the open port fails with a system
    // error code other than -1, giving four errors in all.
    comm.SetRts(true);
    comm.SetDtr(true);
    ASSERT_EQ(log.errors.size(), 4);
    EXPECT_TRUE(log.errors[2].startsWith("EscapeCommFunction failure (Error: ")) << log.errors[2].toStdString();
    EXPECT_NE(log.codes[2], -1);
    EXPECT_TRUE(comm.IsOpen()) << "a pseudo-terminal has no modem lines; the port keeps running";
}

TEST(TComm, VanishedDeviceClosesThePortOnceAndDoesNotSpin) {
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->ok());
    TComm comm;
    EventLog log(comm);
    ASSERT_TRUE(openOn(comm, pty->device()));
    // Closing the master end makes the device vanish under the open component.
    pty->closeMaster();  // the adapter is pulled
    ASSERT_TRUE(waitFor([&] { return log.lost > 0; }));
    EXPECT_FALSE(comm.IsOpen());
    log.names.clear();
    // A full second with no further loss report and no events shows the component closed once and
    // is not polling the dead device.
    settle(1000);
    EXPECT_EQ(log.lost, 1);
    EXPECT_TRUE(log.names.empty());
    char buf[4];
    EXPECT_EQ(comm.Read(buf, 4), -1);
    // the device comes back under a new name: the component opens again
    PtyPair again;
    ASSERT_TRUE(again.ok());
    // After the loss the component is closed, so a new device name is accepted and Open succeeds.
    comm.SetDeviceName(again.device());
    comm.Open();
    EXPECT_TRUE(comm.IsOpen());
}

#ifdef CORVANE_SIM_PATH

namespace {

// The transponder simulator on a pseudo-terminal of its own.
struct Simulator {
    // The simulator runs with the given arguments plus --no-gps and --no-own. The first line it
    // prints is taken as the device path. Starting may take 10 s, and that first line up to 90 s;
    // started is false if either times out.
    explicit Simulator(const QStringList& args = {}) {
        process.setProgram(QStringLiteral(CORVANE_SIM_PATH));
        process.setArguments(args + QStringList{"--no-gps", "--no-own"});
        process.start();
        started = process.waitForStarted(10000) && waitFor([this] { return process.canReadLine(); }, 90000);
        if (started) device = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    // Terminate is asked for first; a simulator still running after 10 s is killed, so no process
    // outlives the test.
    ~Simulator() {
        process.terminate();
        if (!process.waitForFinished(10000)) process.kill();
    }
    QProcess process;
    bool started = false;
    QString device;
};

}  // namespace

// The probe is first sent at the wrong speed and must draw no answer for 2 s. After the speed is
// changed on the open port, the BEGIN and END text replies are both expected.
TEST(TCommWithSimulator, FullSentencesBothWaysAtTheRightSpeedOnly) {
    Simulator sim;
    ASSERT_TRUE(sim.started);
    TComm comm;
    Receiver rx(comm);
    comm.SetDeviceName(sim.device);
    comm.SetBaudRate(TBaudRate::br9600);  // the simulator runs at 38400
    comm.Open();
    ASSERT_TRUE(comm.IsOpen());
    const QByteArray probe = "$PTST,,,,,00017*19\r\n";
    ASSERT_EQ(comm.Write(probe.constData(), static_cast<int>(probe.size())), probe.size());
    settle(2000);
    EXPECT_TRUE(rx.lines.empty()) << "a device on another speed stays silent";
    comm.SetBaudRate(TBaudRate::br38400);  // while open
    ASSERT_EQ(comm.Write(probe.constData(), static_cast<int>(probe.size())), probe.size());
    ASSERT_TRUE(waitFor([&] { return rx.has("$PVXQ,R,TXT,PROD. INFO. END*61"); }, 90000));
    EXPECT_TRUE(rx.has("$PVXQ,R,TXT,PROD. INFO. BEGIN*69"));
    // reopen: the simulator answers the next program as well
    comm.Close();
    rx.lines.clear();
    comm.Open();
    ASSERT_TRUE(comm.IsOpen());
    ASSERT_EQ(comm.Write(probe.constData(), static_cast<int>(probe.size())), probe.size());
    EXPECT_TRUE(waitFor([&] { return rx.has("$PVXQ,R,TXT,PROD. INFO. END*61"); }, 90000));
}

TEST(TCommWithSimulator, SimulatorEndingIsAVanishedDevice) {
    auto sim = std::make_unique<Simulator>();
    ASSERT_TRUE(sim->started);
    TComm comm;
    EventLog log(comm);
    comm.SetDeviceName(sim->device);
    comm.SetBaudRate(TBaudRate::br38400);
    comm.Open();
    ASSERT_TRUE(comm.IsOpen());
    // Destroying the Simulator ends its process, so its pseudo-terminal disappears under the open
    // port. That must be reported once, and the port must end up closed.
    sim.reset();
    ASSERT_TRUE(waitFor([&] { return log.lost > 0; }, 90000));
    settle(500);
    EXPECT_EQ(log.lost, 1);
    EXPECT_FALSE(comm.IsOpen());
}

#endif
