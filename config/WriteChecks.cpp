// Checks and questions before a page is written.
#include "WriteChecks.h"

#include <QStringList>

#include "ConfigTexts.h"
#include "Prompter.h"

namespace corvane::config {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// An empty text never counts as a number; otherwise ParseDecimal decides and fills `value`.
bool isNumber(const std::string& text, std::uint32_t& value) { return !text.empty() && ParseDecimal(text, value, 9); }

}  // namespace

QString TypedFaultText(const TypedFault& fault, const ConfigTexts& texts) {
    // A field name whose first character is NUL means there is no fault, so the text stays empty
    // and the write goes ahead.
    if (*fault.field == '\0') return {};
    // The field name itself is translated from the FIELD_CHECK texts; it then fills the
    // placeholders of the message for that kind, e.g. OutOfRange gets field, typed text, low and
    // high.
    const QString field = texts.text("FIELD_CHECK", fault.field);
    const QString typed = q(fault.typed);
    switch (fault.kind) {
        case TypedFault::Kind::OutOfRange:
            return texts.text("FIELD_CHECK", "OutOfRange").arg(field, typed, QString::number(fault.low), QString::number(fault.high));
        case TypedFault::Kind::NotADate: return texts.text("FIELD_CHECK", "NotADate").arg(typed);
        case TypedFault::Kind::MmsiDigits: return texts.text("FIELD_CHECK", "MmsiDigits").arg(typed);
        case TypedFault::Kind::ChannelBand: return texts.text("FIELD_CHECK", "ChannelBand").arg(field, typed);
    }
    return {};
}

QStringList WriteQuestions(Page page, const WriteQuestion& w, const ConfigTexts& texts) {
    QStringList questions;
    const auto t = [&texts](const char* key) { return texts.text("FIELD_CHECK", key); };
    switch (page) {
        case Page::ShipData: {
            std::uint32_t mmsi = 0, imo = 0;
            // what the user typed is questioned, not what the device already holds
            const bool newMmsi = !w.deviceRead || w.typed.ship.mmsi != w.device.ship.mmsi;
            const bool newImo = !w.deviceRead || w.typed.ship.imo != w.device.ship.imo;
            // Only a new, numeric MMSI is questioned; its first three digits are shown as the MID,
            // e.g. "123456789" shows "123".
            if (newMmsi && isNumber(w.typed.ship.mmsi, mmsi) && !MidKnown(mmsi))
                questions << t("UnknownMid").arg(q(w.typed.ship.mmsi), q(w.typed.ship.mmsi.substr(0, 3)));
            // An IMO of 0 is taken as no IMO number and is not questioned.
            if (newImo && isNumber(w.typed.ship.imo, imo) && imo != 0 && !ImoCheckDigitOk(imo))
                questions << t("ImoCheck").arg(q(w.typed.ship.imo));
            // When the device was read and the MMSI differs, this is asked after the MID question,
            // so a new MMSI of an unknown MID gives two questions.
            if (w.deviceRead && w.typed.ship.mmsi != w.device.ship.mmsi)
                questions << t("MmsiQuery").arg(q(w.device.ship.mmsi), q(w.typed.ship.mmsi));
            break;
        }
        case Page::Transceiver:
            // Asked when aisTx is 1 as typed, unless the page was read from the device and it
            // already held 1.
            if (w.typed.transceiver.aisTx == 1 && !(w.deviceRead && w.device.transceiver.aisTx == 1)) questions << t("TxOffQuery");
            break;
        case Page::BaudRate: {
            QStringList changed;
            for (std::size_t i = 0; i < 8; ++i) {
                // The current rate is -1 (shown as "?") when the page was not read or the port's
                // selection is negative, so an unread page lists all eight ports; e.g. 4800 read
                // and 38400 typed gives "4800 -> 38400".
                const int now = w.deviceRead && w.device.baud.selection[i] >= 0 ? w.device.baud.rate(i) : -1;
                if (w.typed.baud.rate(i) != now)
                    changed << QStringLiteral("%1 -> %2").arg(now < 0 ? QStringLiteral("?") : QString::number(now)).arg(w.typed.baud.rate(i));
            }
            if (!changed.isEmpty()) questions << t("BaudQuery").arg(changed.join(QStringLiteral(", ")));
            break;
        }
        default: break;
    }
    return questions;
}

// A faulty typed value is refused before anything is asked; without a connection no question is
// asked. The questions come in WriteQuestions' order, and the first one declined stops the rest.
bool MayWritePage(Page page, const WriteQuestion& w, bool connected, const ConfigTexts& texts, Prompter& prompter,
                  QWidget* parent) {
    const QString refused = TypedFaultText(TypedFaultOf(page, w.typed), texts);
    if (!refused.isEmpty()) {
        prompter.tell(parent, texts.text("OTHER_MSG", "Warning"), refused, Prompter::Icon::Warning);
        return false;
    }
    if (!connected) return true;  // the write then says that nothing was written
    for (const QString& question : WriteQuestions(page, w, texts)) {
        if (!prompter.ask(parent, texts.text("OTHER_MSG", "Warning"), question, Prompter::Icon::Warning, false)) return false;
    }
    return true;
}

}  // namespace corvane::config
