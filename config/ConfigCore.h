// The configuration program's context: the sentence layer, the serial link, port detection, the
// device data, the page values and the report record. The windows show it; tests drive it.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "AisIntake.h"
#include "ConfigFile.h"
#include "PageRules.h"
#include "ConfigTexts.h"
#include "DeviceData.h"
#include "SentenceLayer.h"
#include "SerialPorts.h"
#include "TargetTable.h"

class QTimer;
class QWidget;

namespace corvane {
class Prompter;
class TComm;
class TThreadComm;
}

namespace corvane::config {

enum class ConnectionMode { Automatic, Manual };
enum class LinkStatus { Disconnected, Connecting, Connected };

// Line speeds of the baud-rate box, index 0 to 5.
inline constexpr std::array<int, 6> kBaudTable{4800, 9600, 19200, 38400, 57600, 115200};

class ConfigCore final : public QObject {
    Q_OBJECT
public:
    ConfigCore(Prompter& prompter, ConfigTexts& texts, QObject* parent = nullptr);
    ~ConfigCore() override;
    ConfigCore(const ConfigCore&) = delete;
    ConfigCore& operator=(const ConfigCore&) = delete;

    // ---- the shared core, as Part of the context ----
    SentenceLayer layer{Variant::Config};
    TargetTable table{Variant::Config};
    AisIntake intake{table, Variant::Config};
    DeviceData device;
    ConfigPages pages;   // what the pages show (and Config sends)
    ConfigPages report;  // the page values as the connected device replied (the report record)
    bool reportFilled = false;

    // ---- what was read from the connected device ----
    // A page counts as read only when its own reply arrived on this connection (both antenna
    // sources and the MMSI for SHIP DATA, all eight ports for BAUD RATE, the end of the list for
    // the two lists). A new connection, a disconnection or another device clears it.
    [[nodiscard]] bool pageIsRead(Page page) const { return pageRead[static_cast<std::size_t>(page)]; }
    [[nodiscard]] bool allPagesRead() const;
    [[nodiscard]] const std::array<bool, kPageCount>& readPages() const { return pageRead; }
    [[nodiscard]] std::vector<Page> pagesNotRead() const;
    void clearRead();
    // Asks every page again; the report question follows when `withReport` (Read Device).
    void StartRead(bool withReport);
    [[nodiscard]] bool readRunning() const { return readRound; }
    // Pages the last Read Device (or read of every page) asked for and that did not reply in time;
    // cleared when the page replies or the link or device changes.
    [[nodiscard]] bool pageTimedOut(Page page) const { return timedOut[static_cast<std::size_t>(page)]; }
    [[nodiscard]] std::vector<Page> pagesTimedOut() const;
    // Asks one page again; its reply replaces what the page shows.
    void RequestPage(Page page);

    // ---- verification after a write ----
    struct WriteCheck {
        enum class State { None, Waiting, Verified, Differs, NoReply, NotConnected, Failed, LinkEnded } state = State::None;
        std::vector<FieldChange> differing;  // key, value written, value read back
    };
    [[nodiscard]] const WriteCheck& writeCheck(Page page) const { return checks[static_cast<std::size_t>(page)]; }
    // The page's Config, then its values read back and compared with what was written. False when
    // nothing went out (refused, not connected, a failed write); the result comes by writeChecked.
    bool WriteAndVerify(Page page);
    int verifyTimeoutMs = 10000;

    // ---- settings of the run ----
    QWidget* dialogParent = nullptr;
    // Ports that the system does not list (pseudo-terminals, typed paths): taken as present and,
    // when they exist, as available.
    QStringList extraPorts;
    // Port lists; replaceable (tests). Default: the system's lists.
    std::function<SerialPortLists()> lister;
    // The blocking pause between the sentences of a Config; replaceable (tests).
    std::function<void(int ms)> pause;
    void setTimerIntervals(int timer1Ms, int connectionMs, int timer2Ms);

    // ---- ports ----
    void EnumeratePorts();
    [[nodiscard]] const QStringList& presentPorts() const { return present; }
    [[nodiscard]] const QStringList& availablePorts() const { return available; }

    // ---- connection ----
    ConnectionMode mode = ConnectionMode::Manual;
    QString manualPort;          // cbxComPort's text
    int manualBaudIndex = 5;     // cbxBaudRate's index
    QString autoPortText, autoBaudText;
    void OpenPortClick();        // the Connect button
    void StopConnection();       // as the Connect button does while connected
    void DetectionStep();        // Timer1
    void TimerConnectionTick();  // 200 ms
    void Timer2Tick();           // 100 ms
    [[nodiscard]] bool buttonDown() const { return button; }
    [[nodiscard]] bool isConnected() const { return connected; }
    [[nodiscard]] bool deviceDataComplete() const { return deviceComplete; }
    [[nodiscard]] int detectionState() const { return state; }
    [[nodiscard]] int tickCounter() const { return tick; }
    [[nodiscard]] int detectionBudget() const { return budget; }
    [[nodiscard]] LinkStatus status() const { return linkStatus; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] bool statusBlinkRed() const { return blinkRed; }
    [[nodiscard]] int statusFrame() const { return frame; }
    [[nodiscard]] QString portName() const;   // the device the link has open (or last had)
    [[nodiscard]] int lineSpeed() const;      // bit/s of the link
    [[nodiscard]] bool portOpen() const;

    // ---- receive path ----
    void ReceiveBytes(std::string_view bytes);  // the receive handler
    void ProcessLine(std::string_view line);    // one line of at most LineAssembler::kMaxSentence characters plus CR LF

    // ---- sending ----
    bool SendSentence(std::string_view text);  // appends the checksum and writes
    bool BuildAndSend(std::string_view talker, std::string_view formatter);
    void RequestSet(int flags);
    // A finished line (the Diagnosis tab's command line) written as it is; false when it was not.
    bool SendLine(const QByteArray& bytes);

    // ---- pages ----
    Page currentPage = Page::ShipData;
    bool configurationTabShown = true;
    void PageShown(Page page);     // request its data when connected
    void SpeedButtonReloadClick(); // Read Device
    void SpeedButtonSettingClick();  // Config Device (asks first)
    bool RunConfig(Page page);     // a page's Config button; true when every line went out
    [[nodiscard]] int reportCountdown() const { return countdown; }

    // ---- waiting window ----
    [[nodiscard]] bool waitActive() const { return waitShown; }
    [[nodiscard]] QString waitText() const { return waitMessage; }
    [[nodiscard]] int waitMaximum() const { return waitMax; }
    [[nodiscard]] int waitPosition() const { return waitPos; }

    // ---- device changes ----
    void PortRemoved(const QString& name);

Q_SIGNALS:
    void lineReceived(const QByteArray& line);          // every received line without CR LF, also a long one
    // An accepted encapsulated sentence (VDM, VDO): its formatter and channel letter (0 when none).
    void encapsulatedAccepted(const QByteArray& formatter, char channel);
    // A sentence of the GNSS family: its talker; the state is layer.selectedGnss().
    void gnssSentence(const QByteArray& talker);
    void pageUpdated(int page);                         // a reply or the device data changed values
    void deviceDataChanged(unsigned items);
    void connectionChanged();                           // state, status text, button
    void connectionMade();                              // start of TimerUpdateSysChk
    void portsChanged();
    void waitChanged();
    void reportDue();
    void cursorRequested(int page, int row);            // a Config refused a grid row
    void readStateChanged();                            // pages read or not read
    void writeChecked(int page);                        // a write's read-back ended (writeCheck)
    void readFinished();                                // a StartRead round ended (all read or timed out)

private:
    void resetConnectionState();
    void sendDetectionCommand();
    void failDetection(TextSlot message, bool warning);
    bool openPort(const QString& name, int baudIndex);
    void closePort();
    bool writeLine(const std::string& line);
    bool executePlan(Page page, ConfigPlan plan);
    void showWait(const QString& text, int maximum);
    void stepWait();
    void hideWait();
    void tell(TextSlot caption, const QString& text, bool warning);
    void onRxChar(TThreadComm* sender, quint32 count);
    void onPortLost();
    void requestPages(unsigned pageMask);
    void pageReplied(int page, int part);
    void markRead(Page page);
    void finishRead();
    void finishCheck(Page page, bool replied);

    Prompter& prompter;
    ConfigTexts& texts;
    TComm* comm;          // child
    QTimer* timer1;       // child, 1 s
    QTimer* timerConnection;  // child, 200 ms
    QTimer* timer2;       // child, 100 ms
    QStringList present, available;
    std::string rxLine;
    std::size_t rxLength = 0;  // characters of the line under assembly, also beyond what is kept

    bool button = false;
    int state = 0;
    int tick = 0;
    int budget = 0;
    int baudIndex = 5;
    int portCursor = -1;
    bool aisSeen = false, gpsSeen = false, deviceComplete = false, connected = false, failed = false;
    LinkStatus linkStatus = LinkStatus::Disconnected;
    int frame = 2;
    int frameStep = 1;
    int blinkCount = 0;
    bool blinkRed = false;
    int countdown = 255;
    std::array<bool, kPageCount> pageRead{};
    std::array<bool, kPageCount> requested{};
    std::array<bool, kPageCount> timedOut{};
    std::array<bool, 8> baudBoxes{};
    bool shipInternal = false, shipExternal = false, shipMmsi = false;
    // Product-information requests sent and their end lines received: the end line that answers
    // the request sent after a list query shows that the list has come in full.
    unsigned productInfoSent = 0, productInfoEnded = 0, listsCompleteAt = 0;
    std::array<bool, 2> listPending{};
    bool readRound = false;
    bool reportWanted = false;
    std::array<WriteCheck, kPageCount> checks{};
    std::array<ConfigPages, kPageCount> written{};
    std::array<unsigned, kPageCount> checkGeneration{};
    bool lastRefused = false;
    bool waitShown = false;
    QString waitMessage;
    int waitMax = 0;
    int waitPos = 0;
};

}  // namespace corvane::config
