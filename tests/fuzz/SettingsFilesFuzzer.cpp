// Fuzz target: one input read as an INI file and as the viewer's settings file (from memory). Every
// setting read must lie in its range, and what the program writes must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "IniFile.h"
#include "settings/ViewerSettings.h"

namespace {
// Stops the run on a broken rule, naming it.
void check(bool ok, int line = __builtin_LINE()) {
    if (!ok) {
        std::fprintf(stderr, "settings_files_fuzzer: the rule at line %d does not hold\n", line);
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Read from memory as the reader takes a file's bytes (the file layer has tests of its own).
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    corvane::IniFile ini;
    const bool taken = ini.parse(bytes);

    // The INI reader: a text it refuses gives every default; one it takes writes back unchanged.
    if (!taken) {
        check(ini.readString("VIEW", "Language", "d") == "d");
        check(ini.readInteger("CPA", "CPA", 7) == 7);
    } else {
        const std::string text = ini.text();
        corvane::IniFile again;
        check(again.parse(text));
        check(again.text() == text);
        // Any value written, however odd, is read back as one line the reader accepts.
        again.writeString("FUZZ", "Value", bytes);
        corvane::IniFile back;
        check(back.parse(again.text()));
    }

    // The settings file: every value in the range the program works with.
    corvane::ViewerSettings s;
    corvane::readMainSettings(ini, s);
    corvane::readCalibrationSettings(ini, s);
    check(s.cpaLimit >= 0 && s.cpaLimit <= corvane::kMaxCpaLimit);
    check(s.tcpaLimit >= 0 && s.tcpaLimit <= corvane::kMaxTcpaLimit);
    check(s.scaleId >= 0 && s.scaleId <= corvane::kMaxScaleId);
    check(s.playLog >= 1 && s.playLog <= corvane::kMaxPlayLog);
    check(s.language >= 0 && s.language <= 2);
    check(s.ownMmsi <= 999999999U);
    check(s.ownLon >= -180 && s.ownLon <= 180 && s.ownLat >= -90 && s.ownLat <= 90);
    check(s.destLon >= -180 && s.destLon <= 180 && s.destLat >= -90 && s.destLat <= 90);
    // Written and read again, the settings are the same.
    corvane::IniFile written = ini;   // the sections other parts own are kept, as in the file
    corvane::writeMainSettings(written, s);
    corvane::IniFile reread;
    check(reread.parse(written.text()));
    corvane::ViewerSettings r;
    corvane::readMainSettings(reread, r);
    corvane::readCalibrationSettings(reread, r);
    check(r.cpaLimit == s.cpaLimit && r.tcpaLimit == s.tcpaLimit && r.scaleId == s.scaleId);
    check(r.playLog == s.playLog && r.language == s.language && r.ownMmsi == s.ownMmsi);
    check(r.ownLon == s.ownLon && r.ownLat == s.ownLat && r.destLon == s.destLon && r.destLat == s.destLat);
    check(r.calibrationActive == s.calibrationActive);
    // The file written in place reads as its text read afresh (the lines moved by each new key
    // are found where they now are).
    corvane::ViewerSettings w;
    corvane::readMainSettings(written, w);
    corvane::readCalibrationSettings(written, w);
    check(w.cpaLimit == r.cpaLimit && w.tcpaLimit == r.tcpaLimit && w.scaleId == r.scaleId && w.playLog == r.playLog);
    check(w.language == r.language && w.ownMmsi == r.ownMmsi && w.ownLon == r.ownLon && w.destLat == r.destLat);
    check(written.readString("FUZZ", "Value", "") == reread.readString("FUZZ", "Value", ""));
    return 0;
}
