// TComm on QSerialPort: open/close, line settings, reads and writes, event delivery.
#include "TComm.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace corvane {

namespace {

constexpr std::array<qint32, kBaudRateCount> kBaudValues{
    110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};

// Members of TParity mapped to the device's parity. Odd is odd and even is even: the settings
// files of both programs only ever hold 0 (no parity), so nothing relies on another mapping.
QSerialPort::Parity toQt(TParity p) {
    switch (p) {
        case TParity::paOdd: return QSerialPort::OddParity;
        case TParity::paEven: return QSerialPort::EvenParity;
        case TParity::paMark: return QSerialPort::MarkParity;
        case TParity::paSpace: return QSerialPort::SpaceParity;
        case TParity::paNone: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(TStopBits s) {
    switch (s) {
        case TStopBits::sb15: return QSerialPort::OneAndHalfStop;
        case TStopBits::sb20: return QSerialPort::TwoStop;
        case TStopBits::sb10: break;
    }
    return QSerialPort::OneStop;
}

// 4 data bits has no device setting here; it is refused like any other setting the device refuses.
std::optional<QSerialPort::DataBits> toQt(TDataBits d) {
    switch (d) {
        case TDataBits::da5: return QSerialPort::Data5;
        case TDataBits::da6: return QSerialPort::Data6;
        case TDataBits::da7: return QSerialPort::Data7;
        case TDataBits::da8: return QSerialPort::Data8;
        case TDataBits::da4: break;
    }
    return std::nullopt;
}

constexpr int kMaxFailuresInRow = 1000;
constexpr quint32 kModemEvents = evCts | evDsr | evRlsd | evRing;

}  // namespace

qint32 BaudRateValue(TBaudRate rate) noexcept {
    const auto i = static_cast<std::size_t>(rate);
    return i < kBaudValues.size() ? kBaudValues[i] : 9600;
}

std::optional<TBaudRate> BaudRateFromValue(qint64 bitsPerSecond) noexcept {
    for (std::size_t i = 0; i < kBaudValues.size(); ++i) {
        if (kBaudValues[i] == bitsPerSecond) return static_cast<TBaudRate>(i);
    }
    return std::nullopt;
}

std::optional<TBaudRate> BaudRateFromIndex(int member) noexcept {
    if (member < 0 || member >= kBaudRateCount) return std::nullopt;
    return static_cast<TBaudRate>(member);
}

// ---- TCommEventChars ------------------------------------------------------------------------

void TCommEventChars::Assign(const TCommEventChars& other) {
    xOn = other.xOn;
    xOff = other.xOff;
    errorChar = other.errorChar;
    eofChar = other.eofChar;
    evtChar = other.evtChar;
    owner.applyPortStateUnlocked();
}

void TCommEventChars::changed(char& field, char c) {
    if (field == c) return;
    field = c;
    owner.applyPortStateUnlocked();
}

void TCommEventChars::SetXOnChar(char c) { changed(xOn, c); }
void TCommEventChars::SetXOffChar(char c) { changed(xOff, c); }
void TCommEventChars::SetErrorChar(char c) { changed(errorChar, c); }
void TCommEventChars::SetEofChar(char c) { changed(eofChar, c); }

// ---- TThreadComm ----------------------------------------------------------------------------

TThreadComm::TThreadComm(QObject* parent)
    : QObject(parent), port(new QSerialPort(this)), modemTimer(new QTimer(this)) {
    qRegisterMetaType<TComStat>();
    modemTimer->setInterval(100);
    connect(port, &QSerialPort::readyRead, this, &TThreadComm::onReadyRead);
    connect(port, &QSerialPort::bytesWritten, this, &TThreadComm::onBytesWritten);
    connect(port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onPortError(static_cast<int>(e)); });
    connect(modemTimer, &QTimer::timeout, this, &TThreadComm::pollModemLines);
}

TThreadComm::~TThreadComm() {
    // The port closes first; after this no signal reaches a handler.
    Close();
}

QString TThreadComm::SystemPortName(const QString& name) {
    static const QString kWin32Prefix = QStringLiteral("\\\\.\\");
    if (name.startsWith(kWin32Prefix)) return name.mid(kWin32Prefix.size());
    return name;
}

void TThreadComm::raiseLinkError(const char* format, int code) {
    lastLinkError = QString::fromLatin1(format).replace(QStringLiteral("%d"), QString::number(code));
    Q_EMIT OnLinkError(this, lastLinkError, code);
}

void TThreadComm::Open() {
    if (open) {
        raiseLinkError("Port already assigned (open) (Error: %d)", -1);
        return;
    }
    port->setPortName(SystemPortName(deviceName));
    // Settings a device may refuse are applied after the open (below), so that a refused
    // setting is reported instead of leaving the port silently closed.
    port->setBaudRate(BaudRateValue(baudRate));
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setReadBufferSize(readBufSize);
    if (!port->open(QIODevice::ReadWrite)) {
        port->clearError();
        return;  // missing, busy or not a serial port: the caller tests IsOpen()
    }
    open = true;
    ++generation;
    activeEvents = monitorEvents;
    scannedInQueue = 0;
    failuresInRow = 0;
    modemLinesKnown = false;
    txEmptyQueued = false;
    if ((activeEvents & kModemEvents) != 0) {
        modemTimer->start();
    }
    applyPortStateUnlocked();
}

void TThreadComm::Close() {
    if (!open) return;
    open = false;
    ++generation;
    modemTimer->stop();
    port->close();
    port->clearError();
}

void TThreadComm::portLost() {
    if (!open) return;
    Close();
    Q_EMIT OnPortLost(this);
}

int TThreadComm::Write(const char* buffer, int count) {
    if (!open) return -1;
    if (buffer == nullptr || count <= 0) return 0;
    // A device that takes nothing (flow stopped, adapter hanging) must not make the output
    // queue grow without limit: beyond the driver queue size a write fails, as on the device.
    if (port->bytesToWrite() > 0 && port->bytesToWrite() + count > writeBufSize) return 0;
    const qint64 queued = port->write(buffer, count);
    if (queued < 0) {
        port->clearError();
        return 0;
    }
    // Hand the bytes to the device now: the programs pause between sentences with blocking
    // waits, during which Qt's event loop would not write them. A generous limit: ten bit times
    // per byte at the line speed, plus one second.
    const qint64 limitMs = 1000 + (count * 10000LL) / std::max<qint32>(BaudRateValue(baudRate), 1);
    QElapsedTimer timer;
    timer.start();
    writing = true;  // a full output queue reports errors here that are no reason to give up
    while (open && port->bytesToWrite() > 0 && timer.elapsed() < limitMs) {
        if (!port->flush()) {
            if (port->error() != QSerialPort::NoError) break;
            QThread::msleep(1);
        }
    }
    writing = false;
    if (!open) return 0;  // the device went away during the write
    return static_cast<int>(queued);
}

int TThreadComm::Read(char* buffer, int count) {
    if (!open) return -1;
    if (buffer == nullptr || count <= 0) return 0;
    const qint64 n = port->read(buffer, count);
    if (n < 0) {
        port->clearError();
        return 0;
    }
    scannedInQueue = std::max<qint64>(0, scannedInQueue - n);
    return static_cast<int>(n);
}

void TThreadComm::SetDtr(bool on) { modemLine([this, on] { return port->setDataTerminalReady(on); }); }

void TThreadComm::SetRts(bool on) { modemLine([this, on] { return port->setRequestToSend(on); }); }

template <class Change>
void TThreadComm::modemLine(Change&& change) {
    if (!open) {
        raiseLinkError("Port not open (Error: %d)", -1);
        return;
    }
    if (!change()) {
        const int code = static_cast<int>(port->error());
        port->clearError();
        raiseLinkError("EscapeCommFunction failure (Error: %d)", code);
    }
}

void TThreadComm::ApplyPortState() { applyPortStateUnlocked(); }

void TThreadComm::applyPortStateUnlocked() {
    if (!open) return;
    port->setReadBufferSize(readBufSize);
    bool ok = port->setBaudRate(BaudRateValue(baudRate));
    ok = port->setParity(toQt(parity)) && ok;
    ok = port->setStopBits(toQt(stopBits)) && ok;
    const auto bits = toQt(dataBits);
    ok = bits.has_value() && port->setDataBits(*bits) && ok;
    // The flow control and the special characters have no separate device setting here: the
    // port keeps the flow control it was opened with, as the control block keeps its own.
    if (!ok) {
        const int code = bits.has_value() ? static_cast<int>(port->error())
                                          : static_cast<int>(QSerialPort::UnsupportedOperationError);
        port->clearError();
        raiseLinkError("Error updating DataControlBlock (Error: %d)", code);
    }
}

namespace {
template <class T>
bool storeIfChanged(T& member, const T& value) {
    if (member == value) return false;
    member = value;
    return true;
}
}  // namespace

// Stored only while the port is closed; ignored while open.
void TThreadComm::SetDeviceName(const QString& name) { if (!open) storeIfChanged(deviceName, name); }
void TThreadComm::SetReadBufSize(quint16 size) { if (!open) storeIfChanged(readBufSize, size); }
void TThreadComm::SetWriteBufSize(quint16 size) { if (!open) storeIfChanged(writeBufSize, size); }
void TThreadComm::SetMonitorEvents(TCommEventTypes events) {
    if (!open) storeIfChanged(monitorEvents, events & kAllCommEvents);
}

// Line settings: stored, and applied at once while open.
void TThreadComm::SetBaudRate(TBaudRate rate) { if (storeIfChanged(baudRate, rate)) applyPortStateUnlocked(); }
void TThreadComm::SetParity(TParity value) { if (storeIfChanged(parity, value)) applyPortStateUnlocked(); }
void TThreadComm::SetStopBits(TStopBits value) { if (storeIfChanged(stopBits, value)) applyPortStateUnlocked(); }
void TThreadComm::SetDataBits(TDataBits value) { if (storeIfChanged(dataBits, value)) applyPortStateUnlocked(); }
void TThreadComm::SetOptions(TCommOptions value) { if (storeIfChanged(options, value)) applyPortStateUnlocked(); }
void TThreadComm::SetFlowControl(TFlowControl value) {
    if (storeIfChanged(flowControl, value)) applyPortStateUnlocked();
}

// ---- event delivery ---------------------------------------------------------------------------

void TThreadComm::onReadyRead() {
    if (!open) return;
    failuresInRow = 0;
    TCommEventTypes mask = evRxChar;
    // the event character among the bytes that arrived since the last look
    const qint64 avail = port->bytesAvailable();
    if ((activeEvents & evRxFlag) != 0 && avail > scannedInQueue) {
        const QByteArray queued = port->peek(avail);
        if (queued.indexOf(eventChars.EvtChar(), scannedInQueue) >= 0) mask |= evRxFlag;
    }
    scannedInQueue = avail;
    dispatch(mask);
}

void TThreadComm::onBytesWritten() {
    if (!open || port->bytesToWrite() > 0 || txEmptyQueued) return;
    // Delivered from the event loop, never from inside a Write() that pushed the bytes out.
    txEmptyQueued = true;
    const quint64 gen = generation;
    QMetaObject::invokeMethod(
        this,
        [this, gen] {
            txEmptyQueued = false;
            if (gen == generation) dispatch(evTxEmpty);
        },
        Qt::QueuedConnection);
}

void TThreadComm::onPortError(int error) {
    const auto e = static_cast<QSerialPort::SerialPortError>(error);
    if (e == QSerialPort::NoError) return;
    // QSerialPort reports a vanished device as a read or resource error, and repeats it for as
    // long as the port stays open: close the port once and report it. The same resource error
    // also stands for a full output queue, which is no reason to close.
    if (open && (e == QSerialPort::ReadError || e == QSerialPort::ResourceError)) {
        // a device that keeps failing without being seen as gone is closed all the same,
        // rather than spinning on its errors
        if (deviceGone() || (!writing && ++failuresInRow >= kMaxFailuresInRow)) {
            portLost();
            return;
        }
    }
    port->clearError();
}

bool TThreadComm::deviceGone() const {
#ifdef Q_OS_UNIX
    pollfd p{static_cast<int>(port->handle()), POLLIN | POLLOUT, 0};
    if (::poll(&p, 1, 0) < 0) return true;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    return true;  // the system reports removal only through these errors
#endif
}

void TThreadComm::pollModemLines() {
    if (!open) return;
    const QSerialPort::PinoutSignals lines = port->pinoutSignals();
    if (port->error() != QSerialPort::NoError) {
        // pseudo-terminals and some adapters have no modem lines: stop asking
        port->clearError();
        modemTimer->stop();
        return;
    }
    const auto now = static_cast<quint32>(lines.toInt());
    if (!modemLinesKnown) {
        modemLinesKnown = true;
        lastModemLines = now;
        return;
    }
    const quint32 changed = now ^ lastModemLines;
    lastModemLines = now;
    TCommEventTypes mask = 0;
    if (changed & QSerialPort::ClearToSendSignal) mask |= evCts;
    if (changed & QSerialPort::DataSetReadySignal) mask |= evDsr;
    if (changed & QSerialPort::DataCarrierDetectSignal) mask |= evRlsd;
    if ((changed & QSerialPort::RingIndicatorSignal) && (now & QSerialPort::RingIndicatorSignal)) mask |= evRing;
    if (mask != 0) dispatch(mask);
}

void TThreadComm::dispatch(TCommEventTypes delivered) {
    const TCommEventTypes mask = delivered & activeEvents;
    if (!open || mask == 0) return;
    const quint64 gen = generation;
    // A handler may close (or close and reopen) the port: nothing of this event after that.
    const auto alive = [this, gen] { return open && generation == gen; };
    TComStat stat;
    stat.cbInQue = static_cast<quint32>(std::max<qint64>(0, port->bytesAvailable()));
    stat.cbOutQue = static_cast<quint32>(std::max<qint64>(0, port->bytesToWrite()));
    const int errors = 0;  // line errors are not reported separately by the device layer here

    if ((mask & evBreak) && alive()) Q_EMIT OnBreak(this);
    if ((mask & evCts) && alive()) Q_EMIT OnCts(this);
    if ((mask & evDsr) && alive()) Q_EMIT OnDsr(this);
    if ((mask & evError) && alive()) Q_EMIT OnError(this, errors);
    if ((mask & evRing) && alive()) Q_EMIT OnRing(this);
    if ((mask & evRlsd) && alive()) Q_EMIT OnRlsd(this);
    if ((mask & evRxChar) && stat.cbInQue > 0 && alive()) Q_EMIT OnRxChar(this, stat.cbInQue);
    if ((mask & evRxFlag) && alive()) Q_EMIT OnRxFlag(this);
    if ((mask & evTxEmpty) && alive()) Q_EMIT OnTxEmpty(this);
    if (alive()) Q_EMIT OnComStatEvent(this, mask, stat);
}

}  // namespace corvane
