// The product-information block of the transponder, as text lines.
#include "ProductInfo.h"

namespace corvane {
namespace {
constexpr std::string_view kBegin = "$PVXQ,R,TXT,PROD. INFO. BEGIN";
constexpr std::string_view kEnd = "$PVXQ,R,TXT,PROD. INFO. END";
constexpr std::string_view kTextPrefix = "$PVXQ,R,TXT,";

// Removes any run of trailing CR and LF characters in any mix, so "ABC\r\n" becomes "ABC".
std::string_view trimLineEnd(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// The text after `label` up to the end of the line.
bool valueAfter(std::string_view line, std::string_view label, std::string& out) {
    // Only the first occurrence of the label counts. When the label is absent, `out` is left
    // untouched, which lets scan keep a value found in an earlier line.
    const auto at = line.find(label);
    if (at == std::string_view::npos) {
        return false;
    }
    out = std::string(trimLineEnd(line.substr(at + label.size())));
    return true;
}
}  // namespace

// A call with reset=true drops any block in progress but keeps blockSize_ and the stored lines.
// line() and scan() therefore still answer from the last complete block.
int ProductInfoCollector::CollectProductInfo(std::string_view line, bool reset) {
    if (reset) {
        collecting_ = false;
        count_ = 0;
        return 0;
    }
    // Outside a block, every line is ignored (returns 0) until one contains the BEGIN marker.
    if (!collecting_) {
        if (line.find(kBegin) != std::string_view::npos) {
            collecting_ = true;
            count_ = 0;
            return 1;
        }
        return 0;
    }
    // END makes the lines taken so far the complete block. A block with no text lines gives
    // blockSize_ 0.
    if (line.find(kEnd) != std::string_view::npos) {
        blockSize_ = count_;
        collecting_ = false;
        count_ = 0;
        return 3;
    }
    const auto at = line.find(kTextPrefix);
    // Inside a block, a line without the TXT prefix is passed over and stores nothing.
    if (at == std::string_view::npos) {
        return 2;
    }
    std::string_view text = line.substr(at + kTextPrefix.size());
    // Everything from the last '*' onward is dropped as the checksum, so
    // "$PVXQ,R,TXT,FIRMWARE=1.2*hh" stores "FIRMWARE=1.2".
    if (const auto star = text.rfind('*'); star != std::string_view::npos) {
        text = text.substr(0, star);
    }
    text = trimLineEnd(text);
    // The slots are reused. While a new block is being taken, blockSize_ still counts the previous
    // block, whose first slots are already being overwritten.
    lines_[static_cast<std::size_t>(count_)] = std::string(text.substr(0, kLineChars));
    ++count_;
    // Reaching kMaxLines abandons the block and sets blockSize_ to 0, so line() and scan() then
    // report nothing at all.
    if (count_ >= kMaxLines) {
        collecting_ = false;
        count_ = 0;
        blockSize_ = 0;
        return -1;
    }
    return 2;
}

std::string_view ProductInfoCollector::line(int i) const {
    // Indices outside the last complete block give an empty view.
    if (i < 0 || i >= blockSize_) {
        return {};
    }
    return lines_[static_cast<std::size_t>(i)];
}

ProductInfoCollector::Result ProductInfoCollector::scan() const {
    Result r;
    // Every label is looked for in every line. A label found in several lines keeps the last one,
    // and a label never found stays empty.
    for (int i = 0; i < blockSize_; ++i) {
        const std::string_view l = lines_[static_cast<std::size_t>(i)];
        valueAfter(l, "MODEL NO.=", r.model);
        valueAfter(l, "SERIAL NO.=", r.serial);
        valueAfter(l, "FIRMWARE=", r.firmware);
        valueAfter(l, "BAUD RATE=", r.baudRate);
    }
    return r;
}

}  // namespace corvane
