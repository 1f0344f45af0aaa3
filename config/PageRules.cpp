// Page values from replies, the edit rules, and the lines each page's Config sends.
#include "PageRules.h"

#include <algorithm>
#include <cstdio>

#include "Builders.h"
#include "MidToCountry.h"
#include "Text.h"

namespace corvane::config {

namespace {

// The text is written into a 128-character buffer. Longer output is cut to 127 characters, and an
// encoding error gives an empty string.
template <class... Args>
std::string format(const char* fmt, Args... args) {
    std::array<char, 128> buf{};
    const int n = std::snprintf(buf.data(), buf.size(), fmt, args...);
    return n < 0 ? std::string() : std::string(buf.data());
}

// 54 gives "05.4" and 999 gives "99.9". inlandText pads to three whole digits, so 255 gives
// "025.5" and 8000 gives "800.0".
std::string tenthsText(int tenths) { return format("%02d.%d", tenths / 10, tenths % 10); }
std::string inlandText(int tenths) { return format("%03d.%d", tenths / 10, tenths % 10); }

// Only ASCII a to z are raised. Every other byte passes unchanged.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// The text is cut to `limit` first, then every byte outside printable ASCII becomes '?', so a
// reply can never put control bytes into a box.
template <std::size_t N>
std::string shownText(const std::array<char, N>& field, std::size_t limit) {
    std::string_view t = textOf(field);
    if (t.size() > limit) t = t.substr(0, limit);
    std::string out(t);
    // a replacement character for anything a text box should not show
    for (char& c : out) {
        if (c < 0x20 || c > 0x7E) c = '?';
    }
    return out;
}

// The line is the buffer's text up to its first NUL.
std::string lineOf(const std::array<char, kMaxOutgoingLength + 1>& buf) { return std::string(buf.data()); }

}  // namespace

std::string ShipTypeText(int n) {
    // Numbers in kShipTypes take its text first. Only unlisted numbers within 0 to kMaxShipType
    // are composed from their tens and units digits; outside that range the result is empty.
    const auto listed = std::find_if(kShipTypes.begin(), kShipTypes.end(), [n](const ShipType& t) { return t.number == n; });
    if (listed != kShipTypes.end()) return listed->text;
    if (n < 0 || n > kMaxShipType) return {};
    static constexpr std::array<const char*, 10> kGroups{"", "", "WIG", "", "HSC", "", "Passenger", "Cargo", "Tanker", "Other"};
    static constexpr std::array<const char*, 4> kHazard{"A", "B", "C", "D"};
    const int group = n / 10;
    const int unit = n % 10;
    std::string what;
    if (n == 0) {
        what = "Not available";
    } else if (n < 20 || n == 38 || n == 39) {
        what = "Reserved";
    } else if (n == 56 || n == 57) {
        what = "Reserved for local vessels";
    } else if (n == 90) {
        what = "Other type";
    } else {
        const std::string g = kGroups[static_cast<std::size_t>(group)];
        // 71 gives "Cargo, hazard category A", 79 gives "Cargo, no additional information" and 75
        // gives "Cargo, reserved".
        if (unit >= 1 && unit <= 4) what = g + ", hazard category " + kHazard[static_cast<std::size_t>(unit - 1)];
        else if (unit == 9) what = g + ", no additional information";
        else what = g + ", reserved";
    }
    // The number goes first with two digits, so 7 gives "07 = Reserved".
    return format("%02d = ", n) + what;
}

int PageRequestFlags(Page page) {
    // Values are indexed by the Page's position, so `page` must be one of the kPageCount pages.
    static constexpr std::array<int, kPageCount> kFlags{3, 4, 8, 16, 32, 64, 128, 256};
    return kFlags[static_cast<std::size_t>(page)];
}

int BaudRatePage::rate(std::size_t box) const {
    // Box 7 picks from the six kUsbRates; every other box picks from the four kPortRates. A box
    // with no selection (-1), or one past the array, is clamped to index 0, the first rate.
    const int sel = box < selection.size() ? selection[box] : -1;
    if (box == 7) return kUsbRates[static_cast<std::size_t>(std::clamp(sel, 0, 5))];
    return kPortRates[static_cast<std::size_t>(std::clamp(sel, 0, 3))];
}

// ---- replies ---------------------------------------------------------------------------------

void CopyPage(ConfigPages& to, const ConfigPages& from, Page page) {
    // Only the named page's struct is copied; every other member of `to` stays as it was.
    switch (page) {
        case Page::ShipData: to.ship = from.ship; break;
        case Page::Voyage: to.voyage = from.voyage; break;
        case Page::Cpa: to.cpa = from.cpa; break;
        case Page::Transceiver: to.transceiver = from.transceiver; break;
        case Page::BaudRate: to.baud = from.baud; break;
        case Page::LongRange: to.longRange = from.longRange; break;
        case Page::Destination: to.destinations = from.destinations; break;
        case Page::AisMob: to.mob = from.mob; break;
    }
}

// The result is the index of the page the reply filled, or -1. `part` names the piece filled: 0
// internal or 1 external antenna for SSD, the box index for BAU, otherwise -1. Each branch clears
// the layer's validity flag it used, so one parsed sentence is applied only once.
int ApplyReply(ConfigPages& pages, SentenceLayer& layer, int* part) {
    int unused = 0;
    int& filled = part != nullptr ? *part : unused;
    filled = -1;
    const NmeaSentence& s = layer.sentence;
    const std::string_view f = s.formatterText();
    TransponderState& t = layer.transponder;
    DeviceState& d = layer.device;
    if (f == "SSD") {
        if (t.ssdReceived == 0) return -1;
        t.ssdReceived = 0;
        const SsdBody& b = s.body.ssd;
        pages.ship.name = shownText(b.name, 20);
        pages.ship.callSign = shownText(b.callSign, 7);
        const std::string_view source = textOf(b.sourceId);
        // Only "AI" (internal) and "GP" (external) sources fill dimensions. Any other source still
        // sets name and call sign, and `part` stays -1.
        std::array<int, 4>* dims = source == "AI" ? &pages.ship.internal : source == "GP" ? &pages.ship.external : nullptr;
        if (dims != nullptr) {
            // An empty distance (512, 64) keeps what the box holds; one beyond the box's limit is
            // held at the limit, so a Config never writes "not available" for it.
            const auto held = [](int value, int empty, int& box) {
                // With referenceA 600 the box gets 511. With 512 the box keeps its value.
                // referenceC 70 is held at 63.
                if (value != empty) box = std::min(value, empty - 1);
            };
            held(b.referenceA, 512, (*dims)[0]);
            held(b.referenceB, 512, (*dims)[1]);
            held(b.referenceC, 64, (*dims)[2]);
            held(b.referenceD, 64, (*dims)[3]);
            filled = source == "AI" ? 0 : 1;
        }
        return static_cast<int>(Page::ShipData);
    }
    if (f == "VSD") {
        if (t.vsdReceived == 0) return -1;
        t.vsdReceived = 0;
        const VsdBody& b = s.body.vsd;
        VoyagePage& v = pages.voyage;
        // every type number 0 to 99 is kept as it is; beyond that the device holds none
        v.shipType = b.shipType <= kMaxShipType ? b.shipType : -1;
        // an empty draught is "not available", 0.0; one beyond 25.5 m is held at 25.5
        if (b.draught > 25.5F) {
            v.draught = "25.5";
        } else {
            // A negative draught, the empty field, shows "0.0". Otherwise one decimal is shown,
            // e.g. 5.4 gives "5.4".
            v.draught = b.draught >= 0.0F ? format("%3.1f", static_cast<double>(b.draught)) : "0.0";
        }
        // 8192 is the empty field ("not available", 0); more is held at 8191
        v.personsOnBoard = b.personsOnBoard == 8192 ? 0 : std::min<int>(b.personsOnBoard, 8191);
        v.destination = shownText(b.destination, 20);
        // The four ETA values are kept only together: hour below 24, day below 32, month up to 12
        // and minute up to 60. Otherwise the whole ETA becomes 01-01 00:00.
        if (b.etaTime.hour < 24 && b.etaDay < 32 && b.etaMonth <= 12 && b.etaTime.minute <= 60) {
            v.etaMonth = b.etaMonth;
            v.etaDay = b.etaDay;
            v.etaHour = b.etaTime.hour;
            v.etaMinute = b.etaTime.minute;
        } else {
            v.etaMonth = 1;
            v.etaDay = 1;
            v.etaHour = 0;
            v.etaMinute = 0;
        }
        // A status outside 0 to 15 shows as 15.
        v.navStatus = (b.navigationalStatus >= 0 && b.navigationalStatus <= 15) ? b.navigationalStatus : 15;
        return static_cast<int>(Page::Voyage);
    }
    if (f == "CPA" || f == "TSV") {
        // Only replies are read. Each of the four code/value pairs is consumed once, and pairs
        // holding kValueEmpty are skipped.
        if (s.direction != 'R') return -1;
        bool any = false;
        for (std::size_t i = 0; i < 4; ++i) {
            if (d.pairValid[i] == 0) continue;
            d.pairValid[i] = 0;
            const int code = d.codes[i];
            const std::int32_t value = d.values[i];
            if (value == kValueEmpty) continue;
            if (f == "CPA") {
                if (code == 45 && value >= 0) {
                    // The value is in tenths, capped at 999: 54 shows "05.4" and 1500 shows
                    // "99.9".
                    pages.cpa.cpa = tenthsText(std::min(value, 999));
                    any = true;
                } else if (code == 46 && value >= 0) {
                    pages.cpa.tcpa = std::min(value, 99);
                    any = true;
                } else if (code == 47) {
                    // The device's 0 shows as box 1. planCpa sends box 0 as 1, so the two match.
                    pages.cpa.alarm = value == 0 ? 1 : 0;
                    any = true;
                }
            } else {
                if (code == 30) {
                    pages.transceiver.aisTx = value == 0 ? 0 : 1;
                    any = true;
                } else if (code == 101) {
                    // The device's 1 shows as box 0. planTransceiver sends box 0 as 1.
                    pages.transceiver.dscRx = value == 1 ? 0 : 1;
                    any = true;
                } else if (code == 102) {
                    pages.transceiver.gpsVoltage = value == 0 ? 0 : 1;
                    any = true;
                } else if (code == 122 && value >= 0) {
                    pages.transceiver.deviceInstance = std::to_string(std::min(value, 252));
                    any = true;
                }
            }
        }
        // A reply whose pairs held none of the known codes fills no page.
        if (!any) return -1;
        return static_cast<int>(f == "CPA" ? Page::Cpa : Page::Transceiver);
    }
    if (f == "BAU") {
        // Only the first pair is read: its code is the port and its value the rate.
        if (s.direction != 'R' || d.pairValid[0] == 0) return -1;
        d.pairValid[0] = 0;
        const int port = d.codes[0];
        const int rate = d.values[0];
        const auto box = std::find(kBaudPortOrder.begin(), kBaudPortOrder.end(), port);
        if (box == kBaudPortOrder.end()) return -1;
        const auto pos = std::find(kUsbRates.begin(), kUsbRates.end(), rate);
        // A rate the box does not hold (not among the six, or 115200 or 57600 for a port that cannot
        // run them) leaves the box without a selection: it is never shown as a rate it is not.
        int selection = -1;
        if (pos != kUsbRates.end()) {
            const int p = static_cast<int>(pos - kUsbRates.begin());
            // A USB port (-1) uses the rate's position among the six directly. Other ports use the
            // position minus 2, as kPortRates lacks the first two, so position 3 gives selection 1
            // and positions 0 and 1 give -1.
            selection = port == -1 ? p : p - 2;
            if (selection < 0) selection = -1;
        }
        const auto index = static_cast<std::size_t>(box - kBaudPortOrder.begin());
        pages.baud.selection[index] = selection;
        // `part` is set only when the box got a rate.
        if (selection >= 0) filled = static_cast<int>(index);
        return static_cast<int>(Page::BaudRate);
    }
    if (f == "CLR") {
        if (d.clrValid == 0) return -1;
        d.clrValid = 0;
        // Any non-zero response mode shows as 1, which planLongRange sends as manual. The channels
        // are kept as decimal text; TypedFaultOf checks them.
        pages.longRange.response = d.clr.responseMode != 0 ? 1 : 0;
        for (std::size_t i = 0; i < 10; ++i) pages.longRange.replyFlags[i] = d.clr.replyFlags[i] != 0;
        pages.longRange.message27 = d.clr.message27 != 0;
        pages.longRange.channelA = std::to_string(d.clr.channelA);
        pages.longRange.channelB = std::to_string(d.clr.channelB);
        return static_cast<int>(Page::LongRange);
    }
    if (f == "DES") {
        if (s.direction != 'R' || d.desValid == 0) return -1;
        d.desValid = 0;
        const int index = d.des.index;
        if (index < 1 || index > 10) return -1;  // the grid has rows 1 to 10
        pages.destinations.rows[static_cast<std::size_t>(index - 1)] = shownText(d.des.text, 20);
        return static_cast<int>(Page::Destination);
    }
    if (f == "MBL") {
        if (s.direction != 'R' || d.mblValid == 0) return -1;
        d.mblValid = 0;
        // only a number of nine digits is an entry (a text that is no number reads as 0)
        if (d.mbl.mmsi == 999 || d.mbl.mmsi < 100000000U || d.mbl.mmsi > 999999999U) return -1;
        if (pages.mob.replyRow >= 50) return -1;  // the grid has 50 rows; more replies are dropped
        // Rows fill in arrival order; replyRow counts the entries taken so far.
        const auto row = static_cast<std::size_t>(pages.mob.replyRow++);
        pages.mob.mmsi[row] = format("%09u", d.mbl.mmsi);
        pages.mob.name[row] = shownText(d.mbl.name, 20);
        return static_cast<int>(Page::AisMob);
    }
    return -1;
}

void ApplyDeviceData(ConfigPages& pages, const DeviceData& data, unsigned items) {
    // Only the items flagged in `items` are copied. Numbers are padded to nine digits, so MMSI
    // 2111 shows "000002111".
    if ((items & kItemMmsi) != 0) pages.ship.mmsi = format("%09u", data.ownMmsi);
    if ((items & kItemImo) != 0) pages.ship.imo = format("%09u", data.ownImo);
    // An instance of -1, meaning not received, leaves the box as it was.
    if ((items & kItemInstance) != 0 && data.deviceInstance >= 0)
        pages.transceiver.deviceInstance = std::to_string(data.deviceInstance);
    if ((items & kItemInlandMode) != 0) pages.inlandMode = data.inlandMode != 0;
    if ((items & kItemInlandDimensions) != 0) {
        const InlandDimensionsTenths& d = data.inland;
        auto& in = pages.ship.inland;
        // Each distance is capped at 8000 tenths ("800.0"). RecomputeInland then derives the A and
        // D boxes from these.
        in[kInlandLength] = inlandText(std::min(d.length, 8000));
        in[kInlandBeam] = inlandText(std::min(d.beam, 8000));
        in[kInlandIntB] = inlandText(std::min(d.internalB, 8000));
        in[kInlandIntC] = inlandText(std::min(d.internalC, 8000));
        in[kInlandExtB] = inlandText(std::min(d.externalB, 8000));
        in[kInlandExtC] = inlandText(std::min(d.externalC, 8000));
        RecomputeInland(pages.ship);
    }
}

// ---- edit rules ------------------------------------------------------------------------------

std::string InlandBoxText(std::string_view typed) {
    // Digits and the first point are kept, with one digit after it; every other character is
    // dropped. "12a3.45" gives "123.4", and "12.34" gives "12.3".
    std::string out;
    bool point = false;
    int decimals = 0;
    for (char c : typed) {
        if (c >= '0' && c <= '9') {
            if (point) {
                if (decimals >= 1) continue;
                ++decimals;
            }
            out.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
            out.push_back(c);
        }
    }
    // "1234.5" is cut to "1234.", which then parses as 12340 tenths.
    if (out.size() > 5) out.resize(5);  // the box holds five characters
    int tenths = 0;
    // The limit of 1000000 lets large typed values parse so they can be held at 800.0 instead of
    // failing. "999.9" and "1234." both give "800.0".
    if (ParseTenths(out, tenths, 1000000) && tenths > 8000) return "800.0";
    return out;
}

void RecomputeInland(ShipDataPage& page) {
    auto& in = page.inland;
    // The first of A = whole - B is derived for both the internal and the external antenna. If the
    // whole is shorter than either B, it is raised to the larger B. Length 20.0 with IntB 5.0 and
    // ExtB 8.0 gives IntA 015.0 and ExtA 012.0. Length 10.0 with IntB 12.0 and ExtB 4.0 becomes
    // 012.0, with IntA 000.0 and ExtA 008.0. A box that does not parse within 800.0 leaves that
    // pair unchanged.
    const auto pair = [&](int whole, int inner, int outer, int innerOpposite, int outerOpposite) {
        int total = 0, b = 0, b2 = 0;
        if (!ParseTenths(in[whole], total) || !ParseTenths(in[inner], b) || !ParseTenths(in[outer], b2)) return;
        if (total < b || total < b2) {
            total = std::max(b, b2);
            in[whole] = inlandText(total);
            if (b >= b2) {
                in[innerOpposite] = "000.0";
                in[outerOpposite] = inlandText(total - b2);
            } else {
                in[outerOpposite] = "000.0";
                in[innerOpposite] = inlandText(total - b);
            }
        } else {
            in[innerOpposite] = inlandText(total - b);
            in[outerOpposite] = inlandText(total - b2);
        }
    };
    // Length pairs with B and A, beam pairs with C and D.
    pair(kInlandLength, kInlandIntB, kInlandExtB, kInlandIntA, kInlandExtA);
    pair(kInlandBeam, kInlandIntC, kInlandExtC, kInlandIntD, kInlandExtD);
}

std::string DeviceInstanceText(std::string_view typed) {
    // Only the first three digits are kept, so "3a00" gives "300", which is over 252 and becomes
    // "0". An empty or digit-free text stays empty.
    std::string out;
    for (char c : typed) {
        if (c >= '0' && c <= '9' && out.size() < 3) out.push_back(c);
    }
    std::uint32_t v = 0;
    if (!out.empty() && ParseDecimal(out, v, 3) && v > 252) return "0";
    return out;
}

// The text is cut to 20 characters and upper-cased.
std::string ListText(std::string_view text) { return upper(text.substr(0, std::min<std::size_t>(text.size(), 20))); }

// ---- typed values ----------------------------------------------------------------------------

bool IsVhfChannel(int number) {
    // The number must be 1 to 2088, and its last three digits must be 1 to 28 or 60 to 88. 2087
    // passes; 1030 and 1000 fail.
    if (number < 1 || number > 2088) return false;
    const int channel = number % 1000;
    return (channel >= 1 && channel <= 28) || (channel >= 60 && channel <= 88);
}

bool ImoCheckDigitOk(std::uint32_t imo) {
    // The six leading digits are weighted 7 down to 2 from the left, and the sum's last digit must
    // equal the last digit. For 9074729: 63 + 0 + 35 + 16 + 21 + 4 = 139, which ends in 9 and
    // passes.
    if (imo < 1000000U || imo > 9999999U) return false;
    std::uint32_t sum = 0;
    std::uint32_t rest = imo / 10;
    for (std::uint32_t weight = 2; weight <= 7; ++weight, rest /= 10) sum += (rest % 10) * weight;
    return sum % 10 == imo % 10;
}

bool MidKnown(std::uint32_t mmsi) {
    std::string_view country;
    // MidToCountry's result is inverted: a false return counts as a known MID.
    return !MidToCountry(mmsi, country, MidLanguage::English);
}

namespace {

TypedFault outOfRange(const char* field, int value, int low, int high) {
    // A default TypedFault, whose field text is empty, stands for "no fault". firstOf and the
    // callers test that text.
    if (value >= low && value <= high) return {};
    return {TypedFault::Kind::OutOfRange, field, std::to_string(value), low, high};
}

TypedFault firstOf(std::initializer_list<TypedFault> faults) {
    // Every fault in the list has already been computed. The first whose field is non-empty is
    // returned, in list order.
    for (const TypedFault& f : faults) {
        if (*f.field != '\0') return f;
    }
    return {};
}

TypedFault channelFault(const char* field, const std::string& text) {
    std::uint32_t n = 0;
    // An empty text, a non-digit text, five or more digits, or a number that is no VHF channel all
    // give a ChannelBand fault that carries the text.
    if (!text.empty() && ParseDecimal(text, n, 4) && IsVhfChannel(static_cast<int>(n))) return {};
    return {TypedFault::Kind::ChannelBand, field, text};
}

}  // namespace

// The first fault of the page's typed values is returned; pages not listed have none.
TypedFault TypedFaultOf(Page page, const ConfigPages& pages) {
    switch (page) {
        case Page::ShipData: {
            const ShipDataPage& p = pages.ship;
            const bool nineDigits = p.mmsi.size() == 9 && std::all_of(p.mmsi.begin(), p.mmsi.end(), [](char c) { return c >= '0' && c <= '9'; });
            // Here an empty MMSI counts as a fault too, as only exactly nine digits pass.
            if (!nineDigits) return {TypedFault::Kind::MmsiDigits, "MMSI", p.mmsi};
            // In inland mode the antenna boxes are not checked.
            if (pages.inlandMode) return {};
            static constexpr std::array<const char*, 4> kInt{"IntA", "IntB", "IntC", "IntD"};
            static constexpr std::array<const char*, 4> kExt{"ExtA", "ExtB", "ExtC", "ExtD"};
            // A and B allow 0 to 511, C and D allow 0 to 63. At each position the internal box is
            // checked before the external, so the order is IntA, ExtA, IntB and so on.
            for (std::size_t i = 0; i < 4; ++i) {
                const int high = i < 2 ? 511 : 63;
                const TypedFault f = firstOf({outOfRange(kInt[i], p.internal[i], 0, high), outOfRange(kExt[i], p.external[i], 0, high)});
                if (*f.field != '\0') return f;
            }
            return {};
        }
        case Page::Voyage: {
            const VoyagePage& v = pages.voyage;
            const TypedFault f = firstOf({outOfRange("POB", v.personsOnBoard, 0, 8191), outOfRange("Month", v.etaMonth, 0, 12),
                                          outOfRange("Day", v.etaDay, 0, 31), outOfRange("Hour", v.etaHour, 0, 24),
                                          outOfRange("Minute", v.etaMinute, 0, 60)});
            if (*f.field != '\0') return f;
            // month or day 0 is "not available"; February may have 29 days, as the year is not sent
            static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            // 02-30 fails with "02-30" while 02-29 passes. A month of 0 skips the day check.
            if (v.etaMonth > 0 && v.etaDay > kDays[static_cast<std::size_t>(v.etaMonth - 1)])
                return {TypedFault::Kind::NotADate, "ETA", format("%02d-%02d", v.etaMonth, v.etaDay)};
            return {};
        }
        case Page::Cpa: return outOfRange("TCPA", pages.cpa.tcpa, 0, 99);
        case Page::Transceiver: {
            std::uint32_t n = 0;
            const std::string& text = pages.transceiver.deviceInstance;
            // An empty instance is no typed fault here, but planTransceiver still refuses it as
            // BadNumber.
            if (text.empty()) return {};
            if (!ParseDecimal(text, n, 3) || n > 252) return {TypedFault::Kind::OutOfRange, "N2K", text, 0, 252};
            return {};
        }
        case Page::LongRange:
            return firstOf({channelFault("ChA", pages.longRange.channelA), channelFault("ChB", pages.longRange.channelB)});
        default: return {};
    }
}

// ---- Config ----------------------------------------------------------------------------------

namespace {

ConfigPlan refuse(ConfigMessage m, std::string argument = {}, int row = -1) {
    // The plan has no steps, only the message. A row of -1 means no grid row to put the cursor on.
    ConfigPlan p;
    p.message = m;
    p.messageArgument = std::move(argument);
    p.cursorRow = row;
    return p;
}

// BuildSentence reads the layer state the caller set just before. On failure `step` stays unbuilt.
bool built(SentenceLayer& layer, std::string_view talker, std::string_view formatter, SendStep& step) {
    std::array<char, kMaxOutgoingLength + 1> buf{};
    if (!BuildSentence(layer, buf, talker, formatter)) return false;
    step.line = lineOf(buf);
    step.built = true;
    return true;
}

// An identity box: empty means "not available" (the field is sent empty and the device keeps its
// value); otherwise up to nine digits.
bool identity(const std::string& text, std::uint32_t& out) {
    // An empty box becomes kIdentityEmpty and is sent as an empty field instead of being refused.
    if (text.empty()) {
        out = kIdentityEmpty;
        return true;
    }
    return ParseDecimal(text, out, 9);
}

// A decimal number as typed ("2.5", "02.5"), in tenths, rounded half up (never a float product).
bool typedTenths(std::string_view text, int& tenths, int maxTenths) {
    // Leading spaces and trailing spaces and underscores are dropped, then inner underscores
    // become zeros. "_5.4_" becomes "05.4", which is 54 tenths.
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '_')) t.remove_suffix(1);
    std::string clean;
    for (char c : t) clean.push_back(c == '_' ? '0' : c);
    return ParseTenths(clean, tenths, maxTenths);
}

// Every value is checked before the layer is touched. The plan then holds one MID line, an SSD for
// the internal ("AI") and one for the external ("GP") antenna, and in inland mode the dimensions
// line, before ship data is asked for again.
ConfigPlan planShip(ConfigPages& pages, SentenceLayer& layer) {
    ShipDataPage& p = pages.ship;
    std::uint32_t mmsi = 0, imo = 0;
    if (!identity(p.mmsi, mmsi)) return refuse(ConfigMessage::BadNumber, p.mmsi);
    if (!identity(p.imo, imo)) return refuse(ConfigMessage::BadNumber, p.imo);
    // Name and call sign are cut to 20 and 7 characters and upper-cased before the check, and
    // written back when valid.
    const std::string name = upper(p.name.substr(0, std::min<std::size_t>(p.name.size(), 20)));
    const std::string callSign = upper(p.callSign.substr(0, std::min<std::size_t>(p.callSign.size(), 7)));
    if (!IsFieldText(name)) return refuse(ConfigMessage::BadText, name);
    if (!IsFieldText(callSign)) return refuse(ConfigMessage::BadText, callSign);
    p.name = name;  // the page shows what goes out
    p.callSign = callSign;
    InlandDimensions inland;
    if (pages.inlandMode) {
        const std::array<int, 6> boxes{kInlandLength, kInlandBeam, kInlandIntB, kInlandIntC, kInlandExtB, kInlandExtC};
        std::array<double, 6> metres{};
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int tenths = 0;
            const std::string& text = p.inland[static_cast<std::size_t>(boxes[i])];
            // Each inland box must parse within 800.0 m. The first one that does not is named in
            // the refusal.
            if (!ParseTenths(text, tenths)) return refuse(ConfigMessage::InlandDimensions, text);
            metres[i] = tenths / 10.0;
        }
        inland = {metres[0], metres[1], metres[2], metres[3], metres[4], metres[5]};
    }

    ConfigPlan plan;
    SendStep mid;
    // MID takes MMSI and IMO from the layer's device state, so they must be set before it is
    // built.
    layer.device.ownMmsi = mmsi;
    layer.device.ownImo = imo;
    if (!built(layer, "P", "MID", mid)) return refuse(ConfigMessage::BuildFailed);
    plan.steps.push_back(mid);
    for (const bool external : {false, true}) {
        TransponderState& t = layer.transponder;
        const std::array<int, 4>& d = external ? p.external : p.internal;
        assignText(t.callSign, callSign);
        assignText(t.name, name);
        // The values are clamped to the sentence's ranges of 0 to 511 and 0 to 63.
        t.referenceA = static_cast<std::uint16_t>(std::clamp(d[0], 0, 511));
        t.referenceB = static_cast<std::uint16_t>(std::clamp(d[1], 0, 511));
        t.referenceC = static_cast<std::uint8_t>(std::clamp(d[2], 0, 63));
        t.referenceD = static_cast<std::uint8_t>(std::clamp(d[3], 0, 63));
        assignText(t.sourceId, external ? "GP" : "AI");
        SendStep ssd;
        if (!built(layer, "EC", "SSD", ssd)) return refuse(ConfigMessage::BuildFailed);
        plan.steps.push_back(ssd);
    }
    if (pages.inlandMode) {
        std::array<char, kMaxOutgoingLength + 1> buf{};
        if (!ComposeInlandDimensions(buf, inland)) return refuse(ConfigMessage::BuildFailed);
        plan.steps.push_back({lineOf(buf)});
    }
    plan.requestAfter = PageRequestFlags(Page::ShipData);
    return plan;
}

ConfigPlan planVoyage(ConfigPages& pages, SentenceLayer& layer) {
    VoyagePage& v = pages.voyage;
    int draughtTenths = 0;
    std::string_view typed = v.draught;
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    // Parsing allows up to 1000000 tenths so that a large number reaches the range test below
    // rather than being called no number. "30" gives 300 tenths and is refused as DraughtRange.
    if (!ParseTenths(typed, draughtTenths, 1000000)) return refuse(ConfigMessage::NotANumber, v.draught);
    // a draught the sentence cannot carry would go out as an empty field and be lost unnoticed
    if (draughtTenths > 255) return refuse(ConfigMessage::DraughtRange, v.draught);
    const std::string destination = upper(v.destination.substr(0, std::min<std::size_t>(v.destination.size(), 20)));
    if (!IsFieldText(destination)) return refuse(ConfigMessage::BadText, destination);
    v.destination = destination;
    TransponderState& t = layer.transponder;
    // no known type goes out as the empty field: the device keeps its own
    t.shipType = static_cast<std::uint16_t>(v.shipType >= 0 && v.shipType <= kMaxShipType ? v.shipType : 256);
    // The draught is built from whole tenths, so 255 goes out as 25.5.
    t.draught = static_cast<float>(draughtTenths) / 10.0F;
    t.personsOnBoard = static_cast<std::uint16_t>(std::clamp(v.personsOnBoard, 0, 8191));
    assignText(t.destination, destination);
    t.hour = static_cast<std::uint8_t>(std::clamp(v.etaHour, 0, 24));
    t.minute = static_cast<std::uint8_t>(std::clamp(v.etaMinute, 0, 60));
    t.second = 0;
    t.hundredths = 0;
    t.day = static_cast<std::uint8_t>(std::clamp(v.etaDay, 0, 31));
    t.month = static_cast<std::uint8_t>(std::clamp(v.etaMonth, 0, 12));
    t.navigationalStatus = static_cast<std::uint8_t>(std::clamp(v.navStatus, 0, 15));
    t.regionalFlags = 16;
    ConfigPlan plan;
    SendStep vsd;
    if (!built(layer, "EC", "VSD", vsd)) return refuse(ConfigMessage::BuildFailed);
    plan.steps.push_back(vsd);
    return plan;
}

ConfigPlan planCpa(ConfigPages& pages, SentenceLayer& layer) {
    CpaPage& c = pages.cpa;
    // A TCPA outside 0 to 99 yields a plan with no steps and no message; TypedFaultOf reports that
    // case as OutOfRange.
    if (c.tcpa < 0 || c.tcpa > 99) return {};
    int tenths = 0;
    // The CPA is read in tenths, up to 999 (99.9).
    if (!typedTenths(c.cpa, tenths, 999)) return refuse(ConfigMessage::NotANumber, c.cpa);
    if (c.alarm < 0) c.alarm = 0;
    DeviceState& d = layer.device;
    // Codes 45, 46 and 47 are those ApplyReply reads. The fourth pair is 999 with kValueEmpty, and
    // the alarm box's 0 goes out as 1.
    d.codes = {45, 46, 47, 999};
    d.values = {tenths, c.tcpa, c.alarm == 0 ? 1 : 0, kValueEmpty};
    d.pairDirection = 0;
    ConfigPlan plan;
    SendStep dbg;
    if (!built(layer, "P", "DBG", dbg)) return refuse(ConfigMessage::BuildFailed);
    plan.steps.push_back(dbg);
    return plan;
}

ConfigPlan planTransceiver(ConfigPages& pages) {
    TransceiverPage& t = pages.transceiver;
    std::uint32_t instance = 0;
    // DeviceInstanceText is applied first, so "300" goes out as 0 and a text with no digits is
    // refused as BadNumber.
    const std::string text = DeviceInstanceText(t.deviceInstance);
    if (!ParseDecimal(text, instance, 3)) return refuse(ConfigMessage::BadNumber, t.deviceInstance);
    // The codes match the ones ApplyReply reads for the TSV reply. Box 0 sends the DSC receiver as
    // 1, and 0 for transmitter and voltage.
    const std::array<int, 8> pairs{30, t.aisTx == 0 ? 0 : 1, 101, t.dscRx == 0 ? 1 : 0, 102, t.gpsVoltage == 0 ? 0 : 1,
                                   122, static_cast<int>(instance)};
    std::array<char, kMaxOutgoingLength + 1> buf{};
    if (!ComposeTransceiverSettings(buf, pairs)) return refuse(ConfigMessage::BuildFailed);
    ConfigPlan plan;
    plan.steps.push_back({lineOf(buf)});
    return plan;
}

ConfigPlan planBaud(ConfigPages& pages, SentenceLayer& layer) {
    BaudRatePage& b = pages.baud;
    // A box with no selection is set to the first rate and written back, so the page shows what
    // goes out.
    for (int& s : b.selection) {
        if (s < 0) s = 0;
    }
    ConfigPlan plan;
    plan.showWait = true;
    plan.waitMax = 12;
    for (std::size_t box = 0; box < kBaudPortOrder.size(); ++box) {
        std::array<char, kMaxOutgoingLength + 1> buf{};
        // Each port's line is followed by a 100 ms pause, counts toward progress, and stops the
        // plan if it fails.
        if (!ComposeBaudSetting(buf, kBaudPortOrder[box], b.rate(box))) return refuse(ConfigMessage::BuildFailed);
        SendStep step{lineOf(buf)};
        step.pauseAfterMs = 100;
        step.progress = true;
        step.stopOnFailure = true;
        plan.steps.push_back(step);
    }
    DeviceState& d = layer.device;
    // After the port lines, one DBG line with code 701 and value 1000 is sent. Four pauses of 300,
    // 300, 300 and 600 ms follow, then the plan ends the connection.
    d.codes = {701, 999, 999, 999};
    d.values = {1000, kValueEmpty, kValueEmpty, kValueEmpty};
    d.pairDirection = 0;
    SendStep closing;
    if (!built(layer, "P", "DBG", closing)) return refuse(ConfigMessage::BuildFailed);
    plan.steps.push_back(closing);
    for (const int ms : {300, 300, 300, 600}) {
        SendStep pause;
        pause.pauseAfterMs = ms;
        pause.progress = true;
        plan.steps.push_back(pause);
    }
    plan.endsConnection = true;
    return plan;
}

ConfigPlan planLongRange(ConfigPages& pages) {
    LongRangePage& l = pages.longRange;
    std::uint32_t a = 0, b = 0;
    // Only one to four digits are required here; TypedFaultOf is what checks the VHF channel
    // range.
    if (!ParseDecimal(l.channelA, a, 4)) return refuse(ConfigMessage::BadNumber, l.channelA);
    if (!ParseDecimal(l.channelB, b, 4)) return refuse(ConfigMessage::BadNumber, l.channelB);
    LongRangeSettings s;
    s.manualResponse = l.response == 1;
    s.replyFlags = l.replyFlags;
    s.message27 = l.message27;
    s.channelA = l.channelA;
    s.channelB = l.channelB;
    std::array<char, kMaxOutgoingLength + 1> buf{};
    if (!ComposeLongRangeSettings(buf, s)) return refuse(ConfigMessage::BuildFailed);
    ConfigPlan plan;
    plan.steps.push_back({lineOf(buf)});
    return plan;
}

ConfigPlan planDestinations(ConfigPages& pages) {
    // All rows are normalized and written back before any is checked, so a refusal still leaves
    // them upper-cased and cut.
    for (std::string& row : pages.destinations.rows) row = ListText(row);
    for (const std::string& row : pages.destinations.rows) {
        if (!IsFieldText(row)) return refuse(ConfigMessage::BadText, row);
    }
    ConfigPlan plan;
    plan.showWait = true;
    plan.waitMax = 10;
    // All ten entries are sent, empty rows included, each after a 100 ms pause.
    for (int i = 1; i <= 10; ++i) {
        std::array<char, kMaxOutgoingLength + 1> buf{};
        if (!ComposeDestinationEntry(buf, i, pages.destinations.rows[static_cast<std::size_t>(i - 1)]))
            return refuse(ConfigMessage::BuildFailed);
        SendStep step{lineOf(buf)};
        step.pauseBeforeMs = 100;
        step.progress = true;
        plan.steps.push_back(step);
    }
    return plan;
}

ConfigPlan planMob(ConfigPages& pages) {
    MobPage& m = pages.mob;
    // Names are upper-cased and cut to 20 characters, and written back before the checks.
    for (std::string& name : m.name) name = ListText(name);
    // Every filled row must hold a 972xxxxxx number, and no number may stand twice.
    std::array<std::uint32_t, 50> numbers{};
    for (std::size_t r = 0; r < 50; ++r) {
        if (m.mmsi[r].empty()) continue;
        // numbers[r] / 1000000 == 972 accepts 972000000 to 972999999. A refusal names the row
        // counted from 1.
        if (!ParseDecimal(m.mmsi[r], numbers[r], 9) || numbers[r] / 1000000 != 972)
            return refuse(ConfigMessage::MobWrongMmsi, m.mmsi[r], static_cast<int>(r) + 1);
        // Each number is compared only with earlier filled rows, so the second of two equal
        // numbers is the one named.
        for (std::size_t i = 0; i < r; ++i) {
            if (!m.mmsi[i].empty() && numbers[i] == numbers[r])
                return refuse(ConfigMessage::MobSameMmsi, m.mmsi[r], static_cast<int>(r) + 1);
        }
        if (!IsFieldText(m.name[r])) return refuse(ConfigMessage::BadText, m.name[r], static_cast<int>(r) + 1);
    }
    ConfigPlan plan;
    plan.showWait = true;
    plan.waitMax = 50;
    // Fifty steps are always planned, matching waitMax. An empty row gets a step with no line,
    // which still pauses and counts toward progress.
    for (std::size_t r = 0; r < 50; ++r) {
        SendStep step;
        step.pauseBeforeMs = 100;
        step.progress = true;
        if (!m.mmsi[r].empty()) {
            std::array<char, kMaxOutgoingLength + 1> buf{};
            if (!ComposeMobListEntry(buf, numbers[r], m.name[r])) return refuse(ConfigMessage::BuildFailed);
            step.line = lineOf(buf);
        }
        plan.steps.push_back(step);
    }
    return plan;
}

}  // namespace

ConfigPlan PlanConfig(Page page, ConfigPages& pages, SentenceLayer& layer) {
    // The plan builders may write normalized text back into `pages` and change the layer's
    // transponder and device state.
    switch (page) {
        case Page::ShipData: return planShip(pages, layer);
        case Page::Voyage: return planVoyage(pages, layer);
        case Page::Cpa: return planCpa(pages, layer);
        case Page::Transceiver: return planTransceiver(pages);
        case Page::BaudRate: return planBaud(pages, layer);
        case Page::LongRange: return planLongRange(pages);
        case Page::Destination: return planDestinations(pages);
        case Page::AisMob: return planMob(pages);
    }
    return {};
}

}  // namespace corvane::config
