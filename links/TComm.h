// The serial port component of both programs: TComm on QSerialPort, events on the GUI thread.
#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <optional>

class QSerialPort;
class QTimer;

namespace corvane {

// Line speeds, in the order the settings files store them (the member index is stored).
enum class TBaudRate : std::uint8_t {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400,
    br19200, br38400, br56000, br57600, br115200, br128000, br256000,
};
inline constexpr int kBaudRateCount = 15;
[[nodiscard]] qint32 BaudRateValue(TBaudRate rate) noexcept;           // bit/s
[[nodiscard]] std::optional<TBaudRate> BaudRateFromValue(qint64 bitsPerSecond) noexcept;
[[nodiscard]] std::optional<TBaudRate> BaudRateFromIndex(int member) noexcept;

enum class TParity : std::uint8_t { paNone, paOdd, paEven, paMark, paSpace };
enum class TStopBits : std::uint8_t { sb10, sb15, sb20 };
enum class TDataBits : std::uint8_t { da4, da5, da6, da7, da8 };  // a count n is passed as n - 4
enum class TFlowControl : std::uint8_t { fcNone, fcCTS, fcDTR, fcSoftware, fcDefault };

// Each option switches one flag of the port state.
enum TCommOption : quint8 {
    coParityCheck = 0x01,
    coDsrSensitivity = 0x02,
    coIgnoreXOff = 0x04,
    coErrorChar = 0x08,
    coNullStrip = 0x10,
};
using TCommOptions = quint8;

// The port event bits; a set of them is a plain mask.
enum TCommEventType : quint32 {
    evRxChar = 0x01,
    evRxFlag = 0x02,
    evTxEmpty = 0x04,
    evCts = 0x08,
    evDsr = 0x10,
    evRlsd = 0x20,
    evBreak = 0x40,
    evError = 0x80,
    evRing = 0x100,
};
using TCommEventTypes = quint32;
inline constexpr TCommEventTypes kAllCommEvents = 0x1FF;

// The port status handed to OnComStatEvent.
struct TComStat {
    quint32 Flags = 0;
    quint32 cbInQue = 0;   // bytes waiting to be read
    quint32 cbOutQue = 0;  // bytes not yet written to the device
};

class TThreadComm;

// The five special characters of the port. Changing one of the first four re-applies the port
// state at once when the owner's port is open.
class TCommEventChars {
public:
    explicit TCommEventChars(TThreadComm& commOwner) : owner(commOwner) {}
    TCommEventChars(const TCommEventChars&) = delete;
    TCommEventChars& operator=(const TCommEventChars&) = delete;

    void Assign(const TCommEventChars& other);  // copies all five characters

    [[nodiscard]] char XOnChar() const noexcept { return xOn; }
    [[nodiscard]] char XOffChar() const noexcept { return xOff; }
    [[nodiscard]] char ErrorChar() const noexcept { return errorChar; }
    [[nodiscard]] char EofChar() const noexcept { return eofChar; }
    [[nodiscard]] char EvtChar() const noexcept { return evtChar; }
    void SetXOnChar(char c);
    void SetXOffChar(char c);
    void SetErrorChar(char c);
    void SetEofChar(char c);
    void SetEvtChar(char c) noexcept { evtChar = c; }

private:
    void changed(char& field, char c);
    TThreadComm& owner;
    char xOn = 17;   // DC1
    char xOff = 19;  // DC3
    char errorChar = 0;
    char eofChar = 0;
    char evtChar = 0;
};

// The component. Events are Qt signals emitted on the thread that owns the object (the GUI
// thread), in the fixed order Break, Cts, Dsr, Error, Ring, Rlsd, RxChar, RxFlag, TxEmpty, and
// OnComStatEvent last. After Close no signal of an earlier event is emitted.
//
// Link errors ("Port already assigned (open) (Error: -1)" ...) are reported through
// OnLinkError, emitted before the failing call returns, and kept in LastLinkError(): an
// exception thrown through Qt's event loop would end the program instead of showing a message.
class TThreadComm : public QObject {
    Q_OBJECT
public:
    explicit TThreadComm(QObject* parent = nullptr);
    ~TThreadComm() override;
    TThreadComm(const TThreadComm&) = delete;
    TThreadComm& operator=(const TThreadComm&) = delete;

    // Opens the port named by DeviceName. A device that is missing, busy or not a serial port
    // leaves the port closed with no error; the caller tests IsOpen().
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const noexcept { return open; }

    // -1 when closed; otherwise the bytes written (0 on failure). The bytes are handed to the
    // device before the call returns, so a caller may pause between sentences without an event loop.
    int Write(const char* buffer, int count);
    // -1 when closed; otherwise the bytes read from what has arrived (0 on failure or count 0).
    int Read(char* buffer, int count);

    void SetDtr(bool on);
    void SetRts(bool on);
    void ApplyPortState();

    [[nodiscard]] QString DeviceName() const { return deviceName; }
    void SetDeviceName(const QString& name);  // stored only while closed
    [[nodiscard]] quint16 ReadBufSize() const noexcept { return readBufSize; }
    void SetReadBufSize(quint16 size);
    [[nodiscard]] quint16 WriteBufSize() const noexcept { return writeBufSize; }
    void SetWriteBufSize(quint16 size);
    [[nodiscard]] TCommEventTypes MonitorEvents() const noexcept { return monitorEvents; }
    void SetMonitorEvents(TCommEventTypes events);
    [[nodiscard]] TBaudRate BaudRate() const noexcept { return baudRate; }
    void SetBaudRate(TBaudRate rate);
    [[nodiscard]] TParity Parity() const noexcept { return parity; }
    void SetParity(TParity value);
    [[nodiscard]] TStopBits StopBits() const noexcept { return stopBits; }
    void SetStopBits(TStopBits value);
    [[nodiscard]] TDataBits DataBits() const noexcept { return dataBits; }
    void SetDataBits(TDataBits value);
    [[nodiscard]] TCommOptions Options() const noexcept { return options; }
    void SetOptions(TCommOptions value);
    [[nodiscard]] TFlowControl FlowControl() const noexcept { return flowControl; }
    void SetFlowControl(TFlowControl value);
    [[nodiscard]] TCommEventChars& EventChars() noexcept { return eventChars; }
    [[nodiscard]] const TCommEventChars& EventChars() const noexcept { return eventChars; }

    [[nodiscard]] QString LastLinkError() const { return lastLinkError; }

    // The system's name for a device name: "\\.\COM3" becomes "COM3"; anything else is kept.
    [[nodiscard]] static QString SystemPortName(const QString& deviceName);

Q_SIGNALS:
    void OnBreak(corvane::TThreadComm* Sender);
    void OnCts(corvane::TThreadComm* Sender);
    void OnDsr(corvane::TThreadComm* Sender);
    void OnError(corvane::TThreadComm* Sender, int Errors);
    void OnRing(corvane::TThreadComm* Sender);
    void OnRlsd(corvane::TThreadComm* Sender);
    void OnRxChar(corvane::TThreadComm* Sender, quint32 Count);
    void OnRxFlag(corvane::TThreadComm* Sender);
    void OnTxEmpty(corvane::TThreadComm* Sender);
    void OnComStatEvent(corvane::TThreadComm* Sender, quint32 Status, corvane::TComStat ComStat);
    // A link error: the message with its "%d" replaced by the code.
    void OnLinkError(corvane::TThreadComm* Sender, const QString& Message, int Code);
    // The device went away while open (USB adapter pulled, peer of a pseudo-terminal gone): the
    // port has been closed, once, before this is emitted.
    void OnPortLost(corvane::TThreadComm* Sender);

protected:
    // The dispatcher: runs the handlers of one delivered event mask in their fixed order. The
    // port's own events come here; a platform layer that learns of others can hand them in.
    void dispatch(TCommEventTypes mask);

private:
    friend class TCommEventChars;
    void applyPortStateUnlocked();
    void raiseLinkError(const char* format, int code);
    template <class Change>
    void modemLine(Change&& change);  // DTR or RTS
    void onReadyRead();
    void onBytesWritten();
    void onPortError(int error);
    void pollModemLines();
    void portLost();
    [[nodiscard]] bool deviceGone() const;

    QSerialPort* port;     // child of this object
    QTimer* modemTimer;    // child; polls CTS/DSR/RING/RLSD where the device reports them
    QString deviceName = QStringLiteral("Com2");
    quint16 readBufSize = 4096;
    quint16 writeBufSize = 2048;
    TCommEventTypes monitorEvents = kAllCommEvents;
    TCommEventTypes activeEvents = 0;  // MonitorEvents as taken at Open
    TBaudRate baudRate = TBaudRate::br9600;
    TParity parity = TParity::paNone;
    TStopBits stopBits = TStopBits::sb10;
    TDataBits dataBits = TDataBits::da8;
    TCommOptions options = 0;
    TFlowControl flowControl = TFlowControl::fcDefault;
    TCommEventChars eventChars{*this};
    bool open = false;
    quint64 generation = 0;       // grows at every Open and Close: events of an older one are dropped
    qint64 scannedInQueue = 0;    // received bytes already looked at for the event character
    quint32 lastModemLines = 0;
    bool modemLinesKnown = false;
    bool txEmptyQueued = false;
    int failuresInRow = 0;        // read and resource errors since the last data
    bool writing = false;         // inside Write, pushing bytes to the device
    QString lastLinkError;
};

// The public face of the component; it adds nothing to TThreadComm.
class TComm final : public TThreadComm {
    Q_OBJECT
public:
    using TThreadComm::TThreadComm;
};

}  // namespace corvane

Q_DECLARE_METATYPE(corvane::TComStat)
