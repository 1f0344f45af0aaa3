// Built-in texts and language-file loading of the configuration program.
#include "ConfigTexts.h"

#include <array>

#include "IniFile.h"

namespace corvane::config {

namespace {

// One built-in text, addressed by its language-file section and key.
struct TextRow {
    const char* section;
    const char* key;
    const char* text;
};

constexpr TextRow kTextRows[] = {
#include "ConfigTextTable.inc"
};

// The order matches the VIEW/Language numbers: index 0 is English, then 1, 2 and 3.
constexpr std::array<LanguageFiles, 4> kLanguages{{
    {"Lang/Lang-EN.ini", "Lang/ReadMe-EN_BRISELMARINE.txt"},
    {"Lang/Lang-TW.ini", "Lang/ReadMe-TW.txt"},
    {"Lang/Lang-CN.ini", "Lang/ReadMe-CN.txt"},
    {"Lang/Lang-RU.ini", "Lang/ReadMe-RU.txt"},
}};

}  // namespace

const LanguageFiles& languageFilesFor(int index) {
    // Any index other than 1, 2 or 3, including negatives and 0, gives English's entry at index 0.
    return index >= 1 && index <= 3 ? kLanguages[static_cast<std::size_t>(index)] : kLanguages[0];
}

const std::map<std::pair<std::string, std::string>, QString>& ConfigTexts::defaults() {
    // The map is built once, on the first call, from the included table. If the table held the
    // same (section, key) twice, the later row's text would win.
    static const auto kDefaults = [] {
        std::map<std::pair<std::string, std::string>, QString> m;
        for (const TextRow& r : kTextRows) m[{r.section, r.key}] = QString::fromUtf8(r.text);
        return m;
    }();
    return kDefaults;
}

// A new object starts with the built-in texts; no language file is read here.
ConfigTexts::ConfigTexts() { reset(); }

// Any texts loaded from a language file are dropped and replaced by a copy of the defaults.
void ConfigTexts::reset() { texts_ = defaults(); }

QString ConfigTexts::text(const char* section, const char* key) const {
    const auto it = texts_.find({section, key});
    // An unknown (section, key) shows the key itself as Latin-1 text, so a label is never blank.
    return it == texts_.end() ? QString::fromLatin1(key) : it->second;
}

// Each slot is a fixed (section, key) looked up through text, so a loaded language applies to
// slots as well. The empty return after the switch covers only a value outside the enum.
QString ConfigTexts::slot(TextSlot s) const {
    switch (s) {
        case TextSlot::Connect: return text("SYS_BUTTON", "Connect");
        case TextSlot::Disconnect: return text("SYS_BUTTON", "Disconnect");
        case TextSlot::ExitCaption: return text("EXIT_QUERY", "Exit_Caption");
        case TextSlot::QueryExit: return text("EXIT_QUERY", "QueryExit");
        case TextSlot::NoPort: return text("OTHER_MSG", "NoSerialPortExist");
        case TextSlot::AutoDetectFailed: return text("OTHER_MSG", "AutoDetectTimeOut");
        case TextSlot::ManualTimeout: return text("OTHER_MSG", "ManualConnectTimeOut");
        case TextSlot::Connecting: return text("CONFIG_SERIAL_PORT", "Connecting");
        case TextSlot::Connected: return text("CONFIG_SERIAL_PORT", "Connected");
        case TextSlot::Disconnected: return text("WINDOW_TEXT", "Disconnected");
        case TextSlot::PortOpenError: return text("OTHER_MSG", "PortOpenError");
        case TextSlot::ForceConnect: return text("OTHER_MSG", "CheckPortError");
        case TextSlot::On: return text("OTHER_MSG", "On");
        case TextSlot::Off: return text("OTHER_MSG", "Off");
        case TextSlot::Volt33: return text("OTHER_MSG", "GPS3");
        case TextSlot::Volt5: return text("OTHER_MSG", "GPS5");
        case TextSlot::Automatic: return text("OTHER_MSG", "LRAuto");
        case TextSlot::Manual: return text("OTHER_MSG", "LRManual");
        case TextSlot::HeaderMmsi: return text("TAB_STATIC", "MMSI");
        case TextSlot::HeaderName: return text("TAB_STATIC", "NAME");
        case TextSlot::HeaderDestination: return text("TAB_DESTINATION", "DESTINATION");
        case TextSlot::BaudRatesChanged: return text("TAB_BAUD", "DeviceBaudRateHasBeenChanged");
    }
    return {};
}

void ConfigTexts::load(const IniFile& file) {
    // A key the file lacks keeps the text it had.
    for (auto& [id, value] : texts_) {
        if (const std::string* text = file.find(id.first, id.second)) value = QString::fromStdString(*text);
    }
}

IniFile::State ConfigTexts::load(const std::filesystem::path& file) {
    // The IniFile lives only for this call. Texts are copied out of it before its state is
    // returned.
    const IniFile ini(file);
    load(ini);
    return ini.state();
}

}  // namespace corvane::config
