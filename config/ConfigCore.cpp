// Connection, detection, receive path and sending of the configuration program.
#include "ConfigCore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>

#include "Builders.h"
#include "LineAssembler.h"
#include "Prompter.h"
#include "TComm.h"

namespace corvane::config {

namespace {

// Lines longer than this (without CR LF) are dropped, as on the viewer's ports; the receive buffer
// keeps no more of a line than it may use.
constexpr std::size_t kMaxProcessedLine = LineAssembler::kMaxSentence;
// rxLine keeps at most this many bytes of a line; rxLength keeps counting past it, so a longer
// line is still passed on shortened for display but is never processed.
constexpr std::size_t kMaxKeptLine = 512;

// UTC time; a time before the epoch gives 0 seconds, and the date and time fields are narrowed to
// the widths ReportDate and ReportTime use.
ClockReading clockNow() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ClockReading c;
    const qint64 s = now.toSecsSinceEpoch();
    c.seconds = s < 0 ? 0U : static_cast<std::uint32_t>(s);
    const QDate d = now.date();
    const QTime t = now.time();
    c.date = ReportDate{static_cast<std::uint16_t>(d.year()), static_cast<std::uint8_t>(d.month()),
                        static_cast<std::uint8_t>(d.day())};
    c.time = ReportTime{static_cast<std::uint8_t>(t.hour()), static_cast<std::uint8_t>(t.minute()),
                        static_cast<std::uint8_t>(t.second())};
    return c;
}

// Default for `lister`; EnumeratePorts calls that member, so assigning another function changes
// where the port lists come from.
SerialPortLists systemPorts() { return EnumeratePorts(); }

}  // namespace

// The port starts as COM1 at 115200 8N1. timer1 (1 s) drives DetectionStep, timerConnection (200
// ms) drives the blinking and the hand-over once connected, and timer2 (100 ms) runs from here on
// for the read countdown and the waiting window.
ConfigCore::ConfigCore(Prompter& p, ConfigTexts& t, QObject* parent)
    : QObject(parent), prompter(p), texts(t), comm(new TComm(this)), timer1(new QTimer(this)),
      timerConnection(new QTimer(this)), timer2(new QTimer(this)) {
    lister = systemPorts;
    // Blocks the thread; executePlan calls it between sends, so no events are handled while a plan
    // runs.
    pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    comm->SetDeviceName(QStringLiteral("COM1"));
    comm->SetBaudRate(TBaudRate::br115200);
    comm->SetParity(TParity::paNone);
    comm->SetDataBits(TDataBits::da8);
    comm->SetStopBits(TStopBits::sb10);
    connect(comm, &TComm::OnRxChar, this, &ConfigCore::onRxChar);
    connect(comm, &TComm::OnPortLost, this, [this](TThreadComm*) { onPortLost(); });
    timer1->setInterval(1000);
    timerConnection->setInterval(200);
    timer2->setInterval(100);
    connect(timer1, &QTimer::timeout, this, &ConfigCore::DetectionStep);
    connect(timerConnection, &QTimer::timeout, this, &ConfigCore::TimerConnectionTick);
    connect(timer2, &QTimer::timeout, this, &ConfigCore::Timer2Tick);
    timer2->start();
    initTargetTable(table, clockNow());
}

// The port is closed here, before the QObject children, comm among them, are deleted.
ConfigCore::~ConfigCore() { comm->Close(); }

// The countdown counts timer2 ticks, so changing timer2 also changes the read limit: 150 ticks is
// 15 s at 100 ms and 7.5 s at 50 ms.
void ConfigCore::setTimerIntervals(int timer1Ms, int connectionMs, int timer2Ms) {
    timer1->setInterval(timer1Ms);
    timerConnection->setInterval(connectionMs);
    timer2->setInterval(timer2Ms);
}

// ---- ports -----------------------------------------------------------------------------------

void ConfigCore::EnumeratePorts() {
    // Extra ports always count as present, but count as openable only when their path exists.
    SerialPortLists lists = lister ? lister() : SerialPortLists{};
    for (const QString& extra : extraPorts) {
        if (!lists.present.contains(extra)) lists.present.append(extra);
        if (QFileInfo::exists(extra) && !lists.openable.contains(extra)) lists.openable.append(extra);
    }
    present = lists.present;
    available = lists.openable;
    // The manual port is kept while it is still present; otherwise it becomes the first present
    // port, or empty when there is none.
    if (manualPort.isEmpty() || !present.contains(manualPort)) manualPort = present.isEmpty() ? QString() : present.first();
    Q_EMIT portsChanged();
}

QString ConfigCore::portName() const { return comm->DeviceName(); }
int ConfigCore::lineSpeed() const { return BaudRateValue(comm->BaudRate()); }
bool ConfigCore::portOpen() const { return comm->IsOpen(); }

// Closes first, so a port is never reopened with old settings; the index is clamped to 0..5 and a
// rate with no TBaudRate falls back to 115200.
bool ConfigCore::openPort(const QString& name, int index) {
    comm->Close();
    comm->SetDeviceName(name);
    const auto rate = BaudRateFromValue(kBaudTable[static_cast<std::size_t>(std::clamp(index, 0, 5))]);
    comm->SetBaudRate(rate.value_or(TBaudRate::br115200));
    comm->Open();
    return comm->IsOpen();
}

void ConfigCore::closePort() { comm->Close(); }

// ---- connection ------------------------------------------------------------------------------

void ConfigCore::resetConnectionState() {
    // State 0 means idle or failed, 1 detecting and 2 connected; a countdown of 255 means that no
    // read round is being timed.
    state = 0;
    tick = 0;
    aisSeen = gpsSeen = deviceComplete = connected = failed = false;
    autoPortText.clear();
    autoBaudText.clear();
    timer1->stop();
    timerConnection->stop();
    linkStatus = LinkStatus::Disconnected;
    blinkRed = false;
    device = DeviceData{};
    countdown = 255;
    clearRead();
    // nothing of the last device stays on the pages
    pages = ConfigPages{};
    Q_EMIT pageUpdated(-1);
    Q_EMIT deviceDataChanged(kItemInlandMode);
    Q_EMIT connectionChanged();
}

// Works as a toggle: with the button down it disconnects, with the port open but the button up it
// only closes the port, and otherwise it starts detection; the state is reset in all three cases.
void ConfigCore::OpenPortClick() {
    bool starting = false;
    if (button) {
        button = false;
        closePort();
    } else if (comm->IsOpen()) {
        button = false;
    } else {
        button = true;
        starting = true;
    }
    resetConnectionState();
    if (!starting) {
        closePort();
        Q_EMIT connectionChanged();
        return;
    }
    state = 1;
    if (mode == ConnectionMode::Manual) {
        // A manual port that is not listed as openable is only used once the user agrees;
        // declining leaves the button up and state 0.
        if (!available.contains(manualPort) &&
            !prompter.ask(dialogParent, texts.text("OTHER_MSG", "Warning"), texts.slot(TextSlot::ForceConnect),
                          Prompter::Icon::Warning, false)) {
            button = false;
            state = 0;
            Q_EMIT connectionChanged();
            return;
        }
    } else {
        EnumeratePorts();
        if (!present.isEmpty()) manualPort = present.first();
        autoPortText = available.isEmpty() ? QStringLiteral("N/A") : available.first();
        autoBaudText = available.isEmpty() ? QStringLiteral("N/A") : QStringLiteral("115200");
    }
    linkStatus = LinkStatus::Connecting;
    // Runs step 0 straight away (the reset set tick to 0) instead of waiting one timer1 interval.
    DetectionStep();
    // After failDetection the button stays down, so the timers still start and the next tick,
    // seeing state 0 with `failed` set, stops the connection.
    if (!button) return;  // the first step may already have ended it
    tick = 1;
    timer1->start();
    timerConnection->start();
    Q_EMIT connectionChanged();
}

void ConfigCore::StopConnection() {
    button = false;
    closePort();
    resetConnectionState();
}

// Leaves the button and the port as they are; the state-0 branch of the next DetectionStep tears
// them down.
void ConfigCore::failDetection(TextSlot message, bool warning) {
    state = 0;
    failed = true;
    Q_EMIT connectionChanged();
    tell(message, texts.slot(message), warning);
}

// $PTST,,,,,00016: asks the transponder for its device-data block.
void ConfigCore::sendDetectionCommand() {
    DeviceState& d = layer.device;
    d.tstFirstValue = 99999;
    d.tstSecondValue = 99;
    d.tstFirstLetter = 0;
    d.tstSecondLetter = 0;
    d.tstCommandCode = 16;
    BuildAndSend("P", "TST");
}

// Automatic mode, for example with 3 openable ports: the budget is 18*3+2 = 56 ticks. Every third
// tick tries the next rate from baudIndex 5 down to 0 and then moves to the next port, which is 6
// rates times 3 ticks = 18 ticks per port, and ticks with a remainder of 2 repeat the command.
void ConfigCore::DetectionStep() {
    if (state == 0) {
        if (connected || failed) {
            StopConnection();
        }
        connected = failed = false;
        return;
    }
    // Once connected, detection does nothing until the state is reset.
    if (state == 2) return;
    const int step = tick;
    if (mode == ConnectionMode::Automatic) {
        if (step == 0) {
            const auto n = available.size();
            if (n == 0) {
                failDetection(TextSlot::NoPort, true);
                return;
            }
            budget = n == 1 ? 20 : static_cast<int>(18 * n + 2);
            baudIndex = 5;
            portCursor = -1;
        }
        if (step > budget) {
            failDetection(TextSlot::AutoDetectFailed, false);
            return;
        }
        if (step % 3 == 0) {
            if (baudIndex == 5) {
                closePort();
                // The max with 1 keeps the modulo from dividing by zero, and the cursor wraps back
                // to the first port after the last.
                portCursor = (portCursor + 1) % static_cast<int>(std::max<qsizetype>(available.size(), 1));
                const QString port = available.value(portCursor);
                autoPortText = port;
                comm->SetDeviceName(port);
                aisSeen = false;
                deviceComplete = false;
            }
            // Step 0 leaves baudIndex at 5 and moves portCursor from -1 to 0, so the first port is
            // opened at kBaudTable[5].
            const auto rate = BaudRateFromValue(kBaudTable[static_cast<std::size_t>(baudIndex)]);
            comm->SetBaudRate(rate.value_or(TBaudRate::br115200));
            if (!comm->IsOpen()) comm->Open();
            autoBaudText = QString::number(kBaudTable[static_cast<std::size_t>(baudIndex)]);
            sendDetectionCommand();
            baudIndex = baudIndex == 0 ? 5 : baudIndex - 1;
            Q_EMIT connectionChanged();
        } else if (step % 3 == 2) {
            sendDetectionCommand();
        }
    } else {
        // Manual mode opens the port on step 0 and then repeats the command on ticks 2, 3, 5, 6
        // and so on, giving up after tick 20 (about 20 s at the default 1 s).
        if (step == 0) {
            budget = 20;
            if (!comm->IsOpen()) openPort(manualPort, manualBaudIndex);
            if (comm->IsOpen()) {
                sendDetectionCommand();
            } else {
                failDetection(TextSlot::PortOpenError, false);
                return;
            }
        } else if (step > 20) {
            failDetection(TextSlot::ManualTimeout, false);
            return;
        } else if (step % 3 == 0 || step % 3 == 2) {
            sendDetectionCommand();
        }
    }
    ++tick;
}

// Until connected, `frame` bounces between 2 and 7 and red shows for 3 of every 8 ticks. Once
// ProcessLine sets `connected`, both timers stop and connectionMade is sent, up to one interval
// after the device data ended.
void ConfigCore::TimerConnectionTick() {
    if (!connected) {
        frame += frameStep;
        if (frame >= 7) frameStep = -1;
        if (frame <= 2) frameStep = 1;
        blinkCount = (blinkCount + 1) % 8;
        blinkRed = blinkCount < 3;
        Q_EMIT connectionChanged();
        return;
    }
    linkStatus = LinkStatus::Connected;
    blinkRed = false;
    timerConnection->stop();
    timer1->stop();
    Q_EMIT connectionChanged();
    Q_EMIT connectionMade();
}

QString ConfigCore::statusText() const {
    switch (linkStatus) {
        case LinkStatus::Disconnected: return texts.slot(TextSlot::Disconnected);
        case LinkStatus::Connecting: return texts.slot(TextSlot::Connecting);
        case LinkStatus::Connected: return texts.slot(TextSlot::Connected);
    }
    return {};
}

// A countdown between 1 and 254 goes down once per tick and 0 ends the read, so StartRead's 150
// ends it on the 151st tick; 255 is left alone.
void ConfigCore::Timer2Tick() {
    if (countdown >= 1 && countdown <= 254) {
        --countdown;
    } else if (countdown == 0) {
        finishRead();  // the time is up: what has not replied stays not read
    }
    // Outside a read round the waiting window advances with time; inside one, markRead moves it.
    if (waitShown && !readRound) stepWait();
}

void ConfigCore::onPortLost() {
    // The device went away (adapter pulled, device switched off): a running link ends cleanly;
    // automatic detection moves on to the next port by itself.
    if (button && (connected || mode == ConnectionMode::Manual)) StopConnection();
}

void ConfigCore::PortRemoved(const QString& name) {
    EnumeratePorts();
    // The open port is matched either by its system name or by no longer being among the present
    // ports.
    if (button && connected && (TThreadComm::SystemPortName(comm->DeviceName()) == name || !present.contains(comm->DeviceName())))
        StopConnection();
}

// ---- receive path ----------------------------------------------------------------------------

void ConfigCore::onRxChar(TThreadComm* sender, quint32 count) {
    std::array<char, 1024> buf{};
    quint32 left = count;
    while (left > 0 && sender->IsOpen()) {
        const int want = static_cast<int>(std::min<quint32>(left, buf.size()));
        const int n = sender->Read(buf.data(), want);
        if (n <= 0) break;
        ReceiveBytes(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        left -= static_cast<quint32>(n);
    }
}

// NUL and CR are dropped and LF ends a line. rxLine and rxLength outlast each call, so a line can
// arrive over several chunks.
void ConfigCore::ReceiveBytes(std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '\0' || c == '\r') continue;
        if (c != '\n') {
            if (rxLine.size() < kMaxKeptLine) rxLine.push_back(c);
            ++rxLength;
            continue;
        }
        Q_EMIT lineReceived(QByteArray(rxLine.data(), static_cast<qsizetype>(rxLine.size())));
        if (rxLength <= kMaxProcessedLine) {
            std::string line = rxLine;
            // The line ending is put back because the sentence parser is given whole lines with CR
            // LF.
            line += "\r\n";
            ProcessLine(line);
        }
        rxLine.clear();
        rxLength = 0;
        // Bytes after a line that closed the port and raised the button belong to no link and are
        // dropped.
        if (!comm->IsOpen() && !button) break;  // the line ended the link
    }
}

void ConfigCore::ProcessLine(std::string_view line) {
    // sentence intake
    if (!line.empty() && (line.front() == '$' || line.front() == '!') && line.size() <= kMaxProcessedLine + 2) {
        intake.setNow(clockNow());
        if (ProcessSentence(layer, line, &intake)) {
            const SentenceFamily family = layer.sentence.family;
            if (family == SentenceFamily::Gnss) {
                const std::string_view talker = layer.sentence.talkerText();
                Q_EMIT gnssSentence(QByteArray(talker.data(), static_cast<qsizetype>(talker.size())));
            } else if (family == SentenceFamily::Transponder || family == SentenceFamily::Device) {
                if (line.front() == '!') {
                    const std::string_view formatter = layer.sentence.formatterText();
                    Q_EMIT encapsulatedAccepted(QByteArray(formatter.data(), static_cast<qsizetype>(formatter.size())),
                                                layer.transponder.channel);
                } else {
                    int part = -1;
                    // ApplyReply gives the page index, or a negative value for no page; `part`
                    // tells which half of the ship data or which baud box replied.
                    const int page = ApplyReply(report, layer, &part);
                    if (page >= 0) pageReplied(page, part);
                }
            }
        }
    }
    // detection by content
    if (state == 0) {
        if (!(connected && button)) {
            aisSeen = gpsSeen = deviceComplete = false;
            state = 1;
            tick = 0;
        }
    } else if (state == 1 && !connected) {
        // This is an else-if chain, so a line sets at most one flag, and only the device-data end
        // marker makes the link count as connected; the AIS and GPS flags are only recorded.
        if (line.find("!AI") != std::string_view::npos) {
            aisSeen = true;
        } else if (line.find("$GP") != std::string_view::npos) {
            gpsSeen = true;
        } else if (line.find("[DEVICE DATA END]") != std::string_view::npos) {
            deviceComplete = true;
        }
        if (deviceComplete) {
            connected = true;
            tick = 0;
            state = 2;
            Q_EMIT connectionChanged();
            PageShown(currentPage);
        }
    }
    if (line.find("PROD. INFO. END") != std::string_view::npos) {
        ++productInfoEnded;
        // the request sent after a list query is answered: the lists have come in full
        if (productInfoEnded >= listsCompleteAt) {
            for (const Page list : {Page::Destination, Page::AisMob}) {
                auto& pending = listPending[list == Page::Destination ? 0 : 1];
                if (!pending) continue;
                pending = false;
                // A list that is no longer requested is marked read without being copied over what
                // the page shows.
                if (requested[static_cast<std::size_t>(list)]) {
                    CopyPage(pages, report, list);
                    Q_EMIT pageUpdated(static_cast<int>(list));
                }
                markRead(list);
            }
        }
    }
    // device-data reader
    const unsigned items = ReadDeviceDataLine(device, line);
    if (items != kItemNone) {
        if ((items & kItemMmsi) != 0) {
            // Another identity on the line is another device (unless it is the MMSI just written):
            // nothing read from the first one stays.
            std::array<char, 16> shown{};
            // Zero-padded to nine digits (2111234 becomes "002111234") so that it compares with
            // the MMSI string in the report.
            std::snprintf(shown.data(), shown.size(), "%09u", device.ownMmsi);
            const bool anyRead = std::any_of(pageRead.begin(), pageRead.end(), [](bool b) { return b; });
            if (anyRead && !report.ship.mmsi.empty() && report.ship.mmsi != shown.data() &&
                checks[static_cast<std::size_t>(Page::ShipData)].state != WriteCheck::State::Waiting) {
                clearRead();
                const bool inland = pages.inlandMode;
                pages = ConfigPages{};
                pages.inlandMode = inland;
                Q_EMIT pageUpdated(-1);
            }
            shipMmsi = true;
        }
        ApplyDeviceData(report, device, items);
        ApplyDeviceData(pages, device, items);
        // Ship data counts as read only once both replied parts and an MMSI from the device data
        // have come in.
        if (shipMmsi && shipInternal && shipExternal && !pageRead[0]) markRead(Page::ShipData);
        Q_EMIT deviceDataChanged(items);
        Q_EMIT pageUpdated(static_cast<int>(Page::ShipData));
        if ((items & kItemInstance) != 0) Q_EMIT pageUpdated(static_cast<int>(Page::Transceiver));
    }
}

// ---- sending ---------------------------------------------------------------------------------

bool ConfigCore::writeLine(const std::string& line) {
    // False for an empty line, a closed port, or a write of fewer bytes than the line holds.
    if (line.empty() || !comm->IsOpen()) return false;
    const int n = comm->Write(line.data(), static_cast<int>(line.size()));
    return n == static_cast<int>(line.size());
}

bool ConfigCore::SendSentence(std::string_view text) {
    // The buffer is zero-filled with one byte to spare, so the composed text always ends in a
    // terminator.
    std::array<char, kMaxOutgoingLength + 1> buf{};
    if (!ComposeSentence(buf, text)) return false;
    return writeLine(std::string(buf.data()));
}

bool ConfigCore::BuildAndSend(std::string_view talker, std::string_view formatter) {
    std::array<char, kMaxOutgoingLength + 1> buf{};
    if (!BuildSentence(layer, buf, talker, formatter)) return false;
    if (writeLine(std::string(buf.data()))) return true;
    // During automatic detection a failed write counts as sent, so the search simply moves on to
    // the next port or rate.
    if (mode == ConnectionMode::Automatic) return true;
    if (button) StopConnection();
    tell(TextSlot::PortOpenError, texts.slot(TextSlot::PortOpenError), false);
    return false;
}

// Flag bits: 1 is product info (counted in productInfoSent), 2, 4, 8 and 16 are SSD, VSD, CPA and
// TSV, 32 queries the baud rates of ports -1 to 9 (11 queries), 64 CLR, 128 DES and 256 MBL; the
// results of the writes are not checked.
void ConfigCore::RequestSet(int flags) {
    std::array<char, kMaxOutgoingLength + 1> buf{};
    const auto send = [&](bool ok) {
        if (ok) writeLine(std::string(buf.data()));
    };
    if ((flags & 1) != 0) {
        send(ComposeProductInfoRequest(buf));
        ++productInfoSent;
    }
    static constexpr std::array<const char*, 4> kFirst{"SSD", "VSD", "CPA", "TSV"};
    for (std::size_t i = 0; i < kFirst.size(); ++i) {
        if ((flags & (2 << i)) != 0) send(ComposeConfigQuery(buf, kFirst[i]));
    }
    if ((flags & 32) != 0) {
        for (int port = -1; port <= 9; ++port) send(ComposeBaudQuery(buf, port));
    }
    if ((flags & 64) != 0) send(ComposeConfigQuery(buf, "CLR"));
    if ((flags & 128) != 0) send(ComposeConfigQuery(buf, "DES"));
    if ((flags & 256) != 0) send(ComposeConfigQuery(buf, "MBL"));
}

bool ConfigCore::SendLine(const QByteArray& bytes) { return writeLine(bytes.toStdString()); }

// ---- pages -----------------------------------------------------------------------------------

void ConfigCore::PageShown(Page page) {
    currentPage = page;
    // A page already read keeps what it shows, unsent edits included.
    const auto i = static_cast<std::size_t>(page);
    // A page that is already read or still pending is left alone, so its edits survive switching
    // pages.
    if (!connected || pageRead[i] || requested[i]) return;
    requestPages(1U << i);
    // Outside a read round timer2 moves this window every 100 ms, so it closes after 5 s for AIS
    // MOB and 1 s for the others.
    showWait(texts.text("CONFIG_MSG", "CollectingData"), page == Page::AisMob ? 50 : 10);
}

bool ConfigCore::allPagesRead() const {
    return std::all_of(pageRead.begin(), pageRead.end(), [](bool b) { return b; });
}

std::vector<Page> ConfigCore::pagesNotRead() const {
    std::vector<Page> out;
    for (int i = 0; i < kPageCount; ++i) {
        if (!pageRead[static_cast<std::size_t>(i)]) out.push_back(static_cast<Page>(i));
    }
    return out;
}

std::vector<Page> ConfigCore::pagesTimedOut() const {
    std::vector<Page> out;
    for (int i = 0; i < kPageCount; ++i) {
        if (timedOut[static_cast<std::size_t>(i)]) out.push_back(static_cast<Page>(i));
    }
    return out;
}

void ConfigCore::clearRead() {
    timedOut = {};
    report = ConfigPages{};
    reportFilled = false;
    pageRead = {};
    requested = {};
    baudBoxes = {};
    shipInternal = shipExternal = shipMmsi = false;
    listPending = {};
    checks = {};
    // The timeout lambda in WriteAndVerify compares against this counter, so raising it makes a
    // pending timeout do nothing.
    for (unsigned& g : checkGeneration) ++g;  // read-backs under way end without a result
    readRound = false;
    reportWanted = false;
    Q_EMIT readStateChanged();
}

// Each requested page becomes unread, and its part flags are reset so that it counts as read only
// when every part replies again; list pages are emptied before their entries come back.
void ConfigCore::requestPages(unsigned mask) {
    int flags = 0;
    bool lists = false;
    for (int p = 0; p < kPageCount; ++p) {
        if ((mask & (1U << p)) == 0) continue;
        const auto i = static_cast<std::size_t>(p);
        const auto page = static_cast<Page>(p);
        requested[i] = true;
        pageRead[i] = false;
        flags |= PageRequestFlags(page);
        if (page == Page::ShipData) shipInternal = shipExternal = shipMmsi = false;
        if (page == Page::BaudRate) baudBoxes = {};
        if (page == Page::Destination || page == Page::AisMob) {
            lists = true;
            listPending[page == Page::Destination ? 0 : 1] = true;
            if (page == Page::Destination) {
                report.destinations = DestinationPage{};
                pages.destinations = DestinationPage{};
            } else {
                report.mob.clear();
                pages.mob.clear();
            }
            Q_EMIT pageUpdated(p);
        }
    }
    RequestSet(flags);
    if (lists) {
        // answered after the last list entry: the mark that the lists are complete
        RequestSet(1);
        // Taken after RequestSet(1) increased the counter, so it is the number of the request
        // whose answer ends the lists.
        listsCompleteAt = productInfoSent;
    }
    Q_EMIT readStateChanged();
}

void ConfigCore::RequestPage(Page page) {
    if (connected) requestPages(1U << static_cast<unsigned>(page));
}

void ConfigCore::pageReplied(int page, int part) {
    const auto p = static_cast<Page>(page);
    const auto i = static_cast<std::size_t>(page);
    reportFilled = true;
    // shown when asked for, or on a page not read yet (which holds no edits); a page read and
    // perhaps edited keeps what it shows
    if (requested[i] || !pageRead[i]) {
        CopyPage(pages, report, p);
        Q_EMIT pageUpdated(page);
    }
    switch (p) {
        case Page::ShipData:
            if (part == 0) shipInternal = true;
            if (part == 1) shipExternal = true;
            if (shipInternal && shipExternal && shipMmsi) markRead(p);
            break;
        case Page::BaudRate:
            // A part outside the box array is ignored; the page is read once every box has
            // replied.
            if (part >= 0 && part < static_cast<int>(baudBoxes.size())) baudBoxes[static_cast<std::size_t>(part)] = true;
            if (std::all_of(baudBoxes.begin(), baudBoxes.end(), [](bool b) { return b; })) markRead(p);
            break;
        case Page::Destination:
        case Page::AisMob: break;  // read when the list has come in full
        default: markRead(p);
    }
}

void ConfigCore::markRead(Page page) {
    const auto i = static_cast<std::size_t>(page);
    pageRead[i] = true;
    requested[i] = false;
    timedOut[i] = false;
    // A read that completes a pending write check compares the read-back with what was written.
    if (checks[i].state == WriteCheck::State::Waiting) finishCheck(page, true);
    if (readRound) {
        // During a read round the window shows how many pages are read, and the round ends as soon
        // as all are.
        waitPos = static_cast<int>(std::count(pageRead.begin(), pageRead.end(), true));
        Q_EMIT waitChanged();
        if (allPagesRead()) finishRead();
    }
    Q_EMIT readStateChanged();
}

void ConfigCore::StartRead(bool withReport) {
    // Without a complete device-data block and a connection this does nothing, and no read round
    // starts.
    if (!deviceComplete || !connected) return;
    device = DeviceData{};
    timedOut = {};
    readRound = true;
    reportWanted = withReport;
    showWait(texts.text("CONFIG_MSG", "CollectingData"), kPageCount);
    // All bits from 0 to kPageCount-1 are set, so every page is asked for.
    requestPages((1U << kPageCount) - 1);
    countdown = 150;  // 15 s for every page to reply
}

void ConfigCore::finishRead() {
    if (!readRound) {
        countdown = 255;
        return;
    }
    readRound = false;
    countdown = 255;
    // Unread pages count as timed out only while still connected; after a lost link none are
    // marked.
    for (std::size_t i = 0; i < timedOut.size(); ++i) timedOut[i] = connected && !pageRead[i];
    hideWait();
    Q_EMIT readFinished();
    Q_EMIT readStateChanged();
    if (reportWanted) Q_EMIT reportDue();
    reportWanted = false;
}

void ConfigCore::SpeedButtonReloadClick() { StartRead(true); }

void ConfigCore::SpeedButtonSettingClick() {
    if (!connected || !comm->IsOpen()) {
        WriteAndVerify(currentPage);  // says that nothing can be written
        return;
    }
    if (!prompter.ask(dialogParent, texts.text("CONFIG_MSG", "ConfigCaption"), texts.text("CONFIG_MSG", "ConfigQuery"),
                      Prompter::Icon::Information, false))
        return;
    WriteAndVerify(currentPage);
}

// Sending a page ends in one of these ways: refused (returns false with no state set), Failed,
// LinkEnded for the baud rates, or Waiting until a read-back or the timeout.
bool ConfigCore::WriteAndVerify(Page page) {
    const auto i = static_cast<std::size_t>(page);
    WriteCheck& check = checks[i];
    check = WriteCheck{};
    if (!connected || !comm->IsOpen()) {
        check.state = WriteCheck::State::NotConnected;
        Q_EMIT writeChecked(static_cast<int>(page));
        return false;
    }
    lastRefused = false;
    const bool sent = RunConfig(page);
    if (lastRefused) return false;  // the message names what to mend; nothing went out
    if (!sent) {
        checks[i].state = WriteCheck::State::Failed;
        Q_EMIT writeChecked(static_cast<int>(page));
        return false;
    }
    if (page == Page::BaudRate) {
        // The device takes its new rates and the link ends: read back after connecting again.
        checks[i].state = WriteCheck::State::LinkEnded;
        Q_EMIT writeChecked(static_cast<int>(page));
        return true;
    }
    // A snapshot of what was sent; finishCheck compares the read-back with it, since the shown
    // pages may change meanwhile.
    written[i] = pages;
    checks[i].state = WriteCheck::State::Waiting;
    requestPages(1U << i);
    // The generation is captured so that a later write or clearRead makes this timeout do nothing.
    const unsigned generation = ++checkGeneration[i];
    QTimer::singleShot(verifyTimeoutMs, this, [this, page, i, generation] {
        if (checkGeneration[i] == generation && checks[i].state == WriteCheck::State::Waiting)
            finishCheck(page, false);
    });
    Q_EMIT writeChecked(static_cast<int>(page));
    return true;
}

void ConfigCore::finishCheck(Page page, bool replied) {
    const auto i = static_cast<std::size_t>(page);
    WriteCheck& check = checks[i];
    if (!replied) {
        check.state = WriteCheck::State::NoReply;
    } else {
        check.differing = DiffPage(written[i], report, page);
        check.state = check.differing.empty() ? WriteCheck::State::Verified : WriteCheck::State::Differs;
    }
    Q_EMIT writeChecked(static_cast<int>(page));
}

bool ConfigCore::RunConfig(Page page) { return executePlan(page, PlanConfig(page, pages, layer)); }

// A plan with a message is refused before anything is sent; it sets lastRefused, can move the
// cursor to the row at fault and warns.
bool ConfigCore::executePlan(Page page, ConfigPlan plan) {
    Q_EMIT pageUpdated(static_cast<int>(page));  // Config may have adjusted the values shown
    if (plan.message != ConfigMessage::None) {
        lastRefused = true;
        QString text;
        const QString arg = QString::fromStdString(plan.messageArgument);
        switch (plan.message) {
            case ConfigMessage::MobSameMmsi: text = texts.text("CONFIG_MSG", "MobSameMmsi"); break;
            case ConfigMessage::MobWrongMmsi: text = texts.text("CONFIG_MSG", "MobWrongMmsi"); break;
            case ConfigMessage::NotANumber: text = texts.text("CONFIG_MSG", "NotANumber").arg(arg); break;
            case ConfigMessage::DraughtRange: text = texts.text("CONFIG_MSG", "DraughtRange").arg(arg); break;
            case ConfigMessage::BadText: text = texts.text("CONFIG_MSG", "BadText").arg(arg); break;
            case ConfigMessage::BadNumber: text = texts.text("CONFIG_MSG", "BadNumber").arg(arg); break;
            case ConfigMessage::InlandDimensions: text = texts.text("CONFIG_MSG", "InlandDimensions").arg(arg); break;
            case ConfigMessage::BuildFailed: text = texts.text("CONFIG_MSG", "BuildFailed"); break;
            case ConfigMessage::None: break;
        }
        if (plan.cursorRow >= 0) Q_EMIT cursorRequested(static_cast<int>(page), plan.cursorRow);
        tell(TextSlot::PortOpenError, text, true);
        return false;
    }
    // A plan with no steps is refused without a message.
    if (plan.steps.empty()) {
        lastRefused = true;
        return false;
    }
    if (plan.showWait) showWait(texts.text("CONFIG_MSG", "SettingData"), plan.waitMax);
    bool all = true;
    for (const SendStep& step : plan.steps) {
        if (step.pauseBeforeMs > 0 && pause) pause(step.pauseBeforeMs);
        if (!step.line.empty()) {
            const bool ok = writeLine(step.line);
            if (!ok) {
                all = false;
                if (step.stopOnFailure) return false;  // the waiting window stays, as the device may be half set
                // A failed built step in manual mode ends the link; other failures only make the
                // result false and sending goes on.
                if (step.built && mode == ConnectionMode::Manual) {
                    if (button) StopConnection();
                    tell(TextSlot::PortOpenError, texts.slot(TextSlot::PortOpenError), false);
                    hideWait();
                    return false;
                }
            }
        }
        if (step.pauseAfterMs > 0 && pause) pause(step.pauseAfterMs);
        if (step.progress) stepWait();
    }
    if (plan.showWait) hideWait();
    if (plan.endsConnection) {
        StopConnection();
        // the next connection uses the USB port's new rate
        const int usb = pages.baud.rate(7);
        const auto it = std::find(kBaudTable.begin(), kBaudTable.end(), usb);
        if (it != kBaudTable.end()) manualBaudIndex = static_cast<int>(it - kBaudTable.begin());
        Q_EMIT connectionChanged();
        prompter.tell(dialogParent, texts.text("OTHER_MSG", "Warning"), texts.slot(TextSlot::BaudRatesChanged),
                      Prompter::Icon::Information);
    }
    // After endsConnection the port is closed, so writeLine sends nothing for these requests.
    if (plan.requestAfter != 0) RequestSet(plan.requestAfter);
    return all;
}

// ---- waiting window --------------------------------------------------------------------------

void ConfigCore::showWait(const QString& text, int maximum) {
    waitShown = true;
    waitMessage = text;
    waitMax = maximum;
    waitPos = 0;
    Q_EMIT waitChanged();
}

void ConfigCore::stepWait() {
    if (!waitShown) return;
    ++waitPos;
    // Reaching the maximum closes the window instead of sending another update.
    if (waitPos >= waitMax) {
        hideWait();
        return;
    }
    Q_EMIT waitChanged();
}

void ConfigCore::hideWait() {
    waitShown = false;
    Q_EMIT waitChanged();
}

// The slot argument is not used; `warning` picks the title and icon.
void ConfigCore::tell(TextSlot, const QString& text, bool warning) {
    prompter.tell(dialogParent, warning ? texts.text("OTHER_MSG", "Warning") : texts.text("OTHER_MSG", "Error"), text,
                  warning ? Prompter::Icon::Warning : Prompter::Icon::Error);
}

}  // namespace corvane::config
