// The AIS port on the serial component.
#include "AisPortLink.h"

#include <array>

#define signals Q_SIGNALS  // the link's header uses the keyword form
#include "TComm.h"
#undef signals

namespace corvane {
namespace {
// The receive buffer of the main window: a read never asks for more than it holds; what is left
// waits for the next event.
constexpr int kReceiveBuffer = 5000;
}  // namespace

// One TComm for the life of the link: it is never deleted from inside one of its own signals
// (a lost device is reported from there and closes the port).
AisPortLink::AisPortLink(QObject* parent) : QObject(parent), comm_(std::make_unique<TComm>()) {
    connect(comm_.get(), &TThreadComm::OnRxChar, this, [this](TThreadComm*, quint32 count) { readAvailable(count); });
    connect(comm_.get(), &TThreadComm::OnPortLost, this, [this](TThreadComm*) { Q_EMIT lost(); });
}

AisPortLink::~AisPortLink() { close(); }

bool AisPortLink::open(const QString& device, int baud) {
    close();
    comm_->SetDeviceName(device);
    comm_->SetBaudRate(BaudRateFromValue(baud).value_or(TBaudRate::br38400));
    comm_->SetParity(TParity::paNone);
    comm_->SetDataBits(TDataBits::da8);
    comm_->SetStopBits(TStopBits::sb10);
    comm_->Open();
    if (!comm_->IsOpen()) {
        return false;
    }
    device_ = device;
    return true;
}

void AisPortLink::close() { comm_->Close(); }

bool AisPortLink::isOpen() const { return comm_->IsOpen(); }

bool AisPortLink::write(const QByteArray& bytes) {
    if (!isOpen()) {
        return false;
    }
    return comm_->Write(bytes.constData(), static_cast<int>(bytes.size())) > 0;
}

void AisPortLink::readAvailable(unsigned count) {
    std::array<char, kReceiveBuffer> buffer{};
    while (count > 0 && isOpen()) {
        const int want = static_cast<int>(std::min<unsigned>(count, kReceiveBuffer));
        const int got = comm_->Read(buffer.data(), want);
        if (got < 1) {
            return;
        }
        Q_EMIT received(QByteArray(buffer.data(), got));
        count -= static_cast<unsigned>(got);
    }
}

}  // namespace corvane
