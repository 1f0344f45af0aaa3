// What is checked and asked before a page's values go to the transponder: a typed value that
// cannot be written as it stands is refused with a message naming the field, and the changes that
// can cut a ship off (transmitter off, another MMSI, other baud rates) or look mistyped (an MMSI of
// no country, an IMO number whose check digit fails) are asked first.
#pragma once
#include <QString>

#include "PageRules.h"

class QWidget;

namespace corvane {
class Prompter;
}

namespace corvane::config {

class ConfigTexts;

// The message for a typed value that cannot be written; empty when `fault` names no field.
QString TypedFaultText(const TypedFault& fault, const ConfigTexts& texts);

struct WriteQuestion {
    const ConfigPages& typed;   // the page values as typed
    const ConfigPages& device;  // the values the connected device replied
    bool deviceRead = false;    // the page was read from the connected device
};

// The confirmation texts `typed` needs before `page` is written, in the order asked.
QStringList WriteQuestions(Page page, const WriteQuestion& q, const ConfigTexts& texts);

// Refuses a faulty typed value (told) or asks each question; true when the page may be written.
bool MayWritePage(Page page, const WriteQuestion& q, bool connected, const ConfigTexts& texts, Prompter& prompter,
                  QWidget* parent);

}  // namespace corvane::config
