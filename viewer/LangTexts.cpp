// Built-in English texts of the viewer and their replacement from a language file.
#include "LangTexts.h"

#include <array>

#include "IniFile.h"

namespace corvane {
namespace {

// One row of the built-in table: a section and key, as later passed to text(), and the English
// value. All three point at string literals, so the table can be constexpr and needs no cleanup.
// The English is read as UTF-8 each time reset() copies it in.
struct BuiltIn {
    const char* section;
    const char* key;
    // Stays the displayed text until a language file replaces it, and is what reset() restores.
    const char* english;
};

// The English texts: the values every lookup starts from.
constexpr BuiltIn kBuiltIn[] = {
    {"MENU", "File", "File(&F)"},
    {"MENU", "File_Play_Log", "Replay Log > (&P)"},
    {"MENU", "File_Stop_Play", "Stop Replay (&P)"},
    {"MENU", "File_Open_Log", "Open Log .. (&O)"},
    {"MENU", "File_Pause_Play", "Pause Play (&O)"},
    {"MENU", "File_Continuous_Play", "Continue Play (&O)"},
    {"MENU", "File_Export_Current_AIS_Info", "Export Current AIS Info."},
    {"MENU", "File_AutoSaving_Status", "Auto Saving"},
    {"MENU", "File_Exit", "Exit(&X)"},
    {"MENU", "File_Replay_Pace", "Replay Pace"},
    {"MENU", "File_Replay_Pace_1", "x1"},
    {"MENU", "File_Replay_Pace_10", "x10"},
    {"MENU", "File_Replay_Pace_100", "x100"},
    {"MENU", "File_Replay_Pace_Max", "As Fast as Possible"},
    {"MENU", "Edit", "Edit(&E)"},
    {"MENU", "Edit_Search", "Search(&S)"},
    {"MENU", "Edit_Search_Again", "Search Again(&A)"},
    {"MENU", "Edit_Clear_All_Ships", "Clear All Ships"},
    {"MENU", "View", "View(&V)"},
    {"MENU", "View_Target_Monitor", "Target Monitor(&M)"},
    {"MENU", "View_Log", "Log(&L)"},
    {"MENU", "View_Center", "Center View(&C)"},
    {"MENU", "View_Radar_Range_Scale", "Radar Range Scale(&R)"},
    {"MENU", "View_Chart", "Chart View"},
    {"MENU", "View_Alpha", "Alphanumeric View"},
    {"MENU", "View_Show_Monitored_Ships_Only", "Show Monitored Ships Only"},
    {"MENU", "Connection", "Connection(&N)"},
    {"MENU", "Connection_AIS_Port", "Connect AIS Port(&A)"},
    {"MENU", "Connection_Disconnect_AIS_Port", "Disconnect AIS Port(&D)"},
    {"MENU", "Config", "Config(&C)"},
    {"MENU", "Config_Bearing_Type", "Bearing Type"},
    {"MENU", "Config_True_Bearing", "True Bearing"},
    {"MENU", "Config_Relative_Bearing", "Relative Bearing"},
    {"MENU", "Config_Language", "Language(&L)"},
    {"MENU", "Config_Language_English", "English(&E)"},
    {"MENU", "Config_Language_TraChinese", "Traditional Chinese(&T)"},
    {"MENU", "Config_Language_SimpChinese", "Simplified Chinese(&S)"},
    {"MENU", "Tx", "Tx"},
    {"MENU", "Tx_Off", "Tx Off (Silent Mode)"},
    {"MENU", "Help", "Help(&H)"},
    {"MENU", "Help_About", "About(&A)"},
    {"MENU", "Help_UserManual", "User Manual(&U)"},

    {"STATUS_BAR", "Port_Connected", "Port Connected"},
    {"STATUS_BAR", "Port_Disconnect", "Port Disconnect"},
    {"STATUS_BAR", "AIS", "AIS"},
    {"STATUS_BAR", "GPS", "GPS"},
    {"STATUS_BAR", "MOB", "MOB"},
    {"STATUS_BAR", "TX", "TX"},
    {"STATUS_BAR", "Tx_Normal", "Tx"},
    {"STATUS_BAR", "Tx_Silent", "Tx Silent"},
    {"STATUS_BAR", "Replay", "Replay"},

    {"POPUP_MENU", "Add_Monitored_Ship", "Add to Monitored Ship List"},
    {"POPUP_MENU", "Remove_Monitored_Ship", "Remove from Monitored Ship List"},

    {"RADAR_VIEW", "Radar_View", "Radar View"},
    {"RADAR_VIEW", "No_Chart", "Chart"},
    {"RADAR_VIEW", "Unit_nm", "nm"},

    {"ALPHA_VIEW", "Alpha_View", "Alphanumeric View"},
    {"ALPHA_VIEW", "NO", "NO"},
    {"ALPHA_VIEW", "MMSI", "MMSI"},
    {"ALPHA_VIEW", "CLASS", "CLASS"},
    {"ALPHA_VIEW", "RX_COUNT", "RX COUNT"},
    {"ALPHA_VIEW", "RX_MSG_ID", "MSG #"},
    {"ALPHA_VIEW", "NAME", "NAME"},
    {"ALPHA_VIEW", "CALLSIGN", "CALLSIGN"},
    {"ALPHA_VIEW", "RANGE", "RANGE"},
    {"ALPHA_VIEW", "BEARING", "BEARING"},
    {"ALPHA_VIEW", "SOG", "SOG"},
    {"ALPHA_VIEW", "COG", "COG"},
    {"ALPHA_VIEW", "HEADING", "HEADING"},
    {"ALPHA_VIEW", "CPA", "CPA"},
    {"ALPHA_VIEW", "TCPA", "TCPA"},
    {"ALPHA_VIEW", "LAT", "LAT"},
    {"ALPHA_VIEW", "LON", "LON"},
    {"ALPHA_VIEW", "ROT", "ROT"},
    {"ALPHA_VIEW", "LENGTH", "LENGTH"},
    {"ALPHA_VIEW", "BEAM", "BEAM"},
    {"ALPHA_VIEW", "DESTINATION", "DESTINATION"},
    {"ALPHA_VIEW", "ETA", "ETA"},
    {"ALPHA_VIEW", "SHIPTYPE", "SHIPTYPE"},
    {"ALPHA_VIEW", "CARGO", "CARGO"},

    {"SHIP_LIST", "Ship_List", "SHIP LIST"},
    {"SHIP_LIST", "Vessels", "Vessels:"},

    {"TAB_INFO", "Vessel_Info", "Vessel Info."},
    {"TAB_INFO", "AtoN_Info", "AtoN Info."},
    {"TAB_INFO", "Own_Ship", "OWN SHIP"},

    {"DETAIL_DYNAMIC", "Dynamic", "DYNAMIC"},
    {"DETAIL_DYNAMIC", "MMSI", "MMSI"},
    {"DETAIL_DYNAMIC", "Nationality", "Nationality"},
    {"DETAIL_DYNAMIC", "Nav_Status", "Nav. Status"},
    {"DETAIL_DYNAMIC", "ROT", "ROT"},
    {"DETAIL_DYNAMIC", "Pos_Accuracy", "Pos. Accuracy"},
    {"DETAIL_DYNAMIC", "Lon", "Longitude"},
    {"DETAIL_DYNAMIC", "Lat", "Latitude"},
    {"DETAIL_DYNAMIC", "SOG", "SOG"},
    {"DETAIL_DYNAMIC", "COG", "COG"},
    {"DETAIL_DYNAMIC", "Heading", "True Heading"},
    {"DETAIL_DYNAMIC", "Range", "Range"},
    {"DETAIL_DYNAMIC", "Bearing", "Bearing"},
    {"DETAIL_DYNAMIC", "CPA", "CPA"},
    {"DETAIL_DYNAMIC", "TCPA", "TCPA"},
    {"DETAIL_DYNAMIC", "Last_Report", "Last Report"},

    {"DETAIL_STATIC", "Static", "STATIC"},
    {"DETAIL_STATIC", "IMO", "IMO No."},
    {"DETAIL_STATIC", "Call_Sign", "Call Sign"},
    {"DETAIL_STATIC", "Name", "Name"},
    {"DETAIL_STATIC", "Ship_Type", "Ship Type"},
    {"DETAIL_STATIC", "Cargo", "Cargo"},
    {"DETAIL_STATIC", "Destination", "Destination"},
    {"DETAIL_STATIC", "ETA", "ETA"},
    {"DETAIL_STATIC", "Draught", "Draught"},
    {"DETAIL_STATIC", "Dimension", "Dimension"},
    {"DETAIL_STATIC", "Length", "Length"},
    {"DETAIL_STATIC", "Beam", "Beam"},
    {"DETAIL_STATIC", "EPFS", "EPFS"},
    {"DETAIL_STATIC", "Last_Report", "Last Report"},

    {"DETAIL_ATON", "AtoN", "AtoN Info."},
    {"DETAIL_ATON", "MMSI", "MMSI"},
    {"DETAIL_ATON", "Real_Virtual", "Real/Virtual"},
    {"DETAIL_ATON", "Type", "Type of AtoN"},
    {"DETAIL_ATON", "Status", "Status"},
    {"DETAIL_ATON", "Light", "Light"},
    {"DETAIL_ATON", "Racon", "RACON"},
    {"DETAIL_ATON", "Name", "Name"},
    {"DETAIL_ATON", "Dimension", "Dimension"},
    {"DETAIL_ATON", "Pos_Accuracy", "Pos. Accuracy"},
    {"DETAIL_ATON", "Lon", "Longitude"},
    {"DETAIL_ATON", "Lat", "Latitude"},
    {"DETAIL_ATON", "EPFS", "EPFS"},

    {"LOG_WINDOW", "Message_Log", "Message Log"},
    {"LOG_WINDOW", "Save", "Save"},
    {"LOG_WINDOW", "Clear", "Clear"},
    {"LOG_WINDOW", "Enable_Log", "Enable Log"},
    {"LOG_WINDOW", "Clear_Query", "Are you sure to clear log?"},
    {"LOG_WINDOW", "Overwrite_Query", "File already exists. Do you want to overwrite?"},

    {"AUTOSAVING_WINDOW", "Caption", "Auto Saving Window"},
    {"AUTOSAVING_WINDOW", "File_Path", "File path:"},
    {"AUTOSAVING_WINDOW", "Browse", "..."},
    {"AUTOSAVING_WINDOW", "Repeat", "Repeat save every:"},
    {"AUTOSAVING_WINDOW", "Start", "Start date/time:"},
    {"AUTOSAVING_WINDOW", "Now", "Now"},
    {"AUTOSAVING_WINDOW", "Till", "Till date/time:"},
    {"AUTOSAVING_WINDOW", "Forever", "Forever"},
    {"AUTOSAVING_WINDOW", "Enabled", "Enabled"},
    {"AUTOSAVING_WINDOW", "OK", "OK"},
    {"AUTOSAVING_WINDOW", "Cancel", "Cancel"},
    {"AUTOSAVING_WINDOW", "Perdioc1", "10 mins"},
    {"AUTOSAVING_WINDOW", "Perdioc2", "30 mins"},
    {"AUTOSAVING_WINDOW", "Perdioc3", "1 hour"},
    {"AUTOSAVING_WINDOW", "Perdioc4", "2 hours"},
    {"AUTOSAVING_WINDOW", "Perdioc5", "3 hours"},
    {"AUTOSAVING_WINDOW", "Perdioc6", "6 hours"},
    {"AUTOSAVING_WINDOW", "Perdioc7", "1 day"},
    {"AUTOSAVING_WINDOW", "Status1", "The end date is before the start date."},
    {"AUTOSAVING_WINDOW", "Status2", "The end time is before the start time."},
    {"AUTOSAVING_WINDOW", "Status3", "The start and the end are the same."},
    {"AUTOSAVING_WINDOW", "Status4", "Please choose a file path."},
    {"AUTOSAVING_WINDOW", "Status5", "The file path is empty."},
    {"AUTOSAVING_WINDOW", "StatusSucess", "Settings are valid."},
    {"AUTOSAVING_WINDOW", "ShowMessage1", "Auto saving is not enabled. Close the window anyway?"},
    {"AUTOSAVING_WINDOW", "ShowTitle1", "Auto Saving"},
    {"AUTOSAVING_WINDOW", "ShowMessage2", "The settings are not valid. Please check them."},

    {"SEARCH", "Search", "Search"},
    {"SEARCH", "Search_Vessel", "Search Vessel"},
    {"SEARCH", "MMSI", "MMSI"},
    {"SEARCH", "Name", "Name"},
    {"SEARCH", "Option", "Option"},
    {"SEARCH", "Case_Sensitive", "Case sensitive"},
    {"SEARCH", "Find_Next", "Find Next"},
    {"SEARCH", "Close", "Close"},
    {"SEARCH", "Search_MMSI", "Vessel MMSI"},
    {"SEARCH", "Search_Name", "Vessel Name"},
    {"SEARCH", "Search_Not_Found", "can't be found!"},
    {"SEARCH", "Search_Not_Blank", "The search string can't be blank!"},

    {"EXIT_QUERY", "Exit_Caption", "Exit!"},
    {"EXIT_QUERY", "QueryExit", "Are you sure to exit?"},

    {"OTHER_MSG", "Warning", "Warning"},
    {"OTHER_MSG", "Error", "Error"},
    {"OTHER_MSG", "Selection_Left", "The selected ship has left the ship list."},
    {"OTHER_MSG", "Manual_Open_Fail", "The user manual cannot be opened:"},
    {"OTHER_MSG", "No_Message", "Warning! The AIS Viewer has not received message from the AIS equipment unit for a while."},
    {"OTHER_MSG", "Serial_Error", "Serial port connection error! Please check!"},
    {"OTHER_MSG", "PortOpenError", "Serial port open error! Please check!"},
    {"OTHER_MSG", "Clear_Ships", "Are you sure to clear all ships?"},
    {"OTHER_MSG", "Log_Open_Fail", "fail to open!"},

    {"SENSOR_PORT", "InputSensorPort", "Input Sensor Port"},
    {"SENSOR_PORT", "Serial_Port", "Serial Port"},
    {"SENSOR_PORT", "Baud_Rate", "Baud Rate"},
    {"CONFIG_AIS_SERIAL_PORT", "Config_AIS_Serial_Port", "Config AIS Connection"},
    {"CONFIG_AIS_SERIAL_PORT", "BtnConnect", "Connect"},
    {"CONFIG_AIS_SERIAL_PORT", "BtnCancel", "Cancel"},

    {"TOOLBUTTON", "Chart_View", "Chart View"},
    {"TOOLBUTTON", "Alpha_View", "vessel list"},
    {"TOOLBUTTON", "Right_Panel", "Ship data panel"},

    {"ABOUT", "BaseInfo", "AIS traffic display for the Corvane Class A transponder and AIS receivers."},
    {"ABOUT", "CopyRight", "Copyright (C) Corvane Marine. All rights reserved."},
    {"ABOUT", "OSText", "Operating system:"},
    {"ABOUT", "OK", "OK"},
    {"ABOUT", "Copyright_Tab", "Copyright statement"},
    {"ABOUT", "Base_Tab", "Base infomation"},

    {"TOP_INFO", "UTC", "UTC"},
    {"TOP_INFO", "Own_Lat", "LAT"},
    {"TOP_INFO", "Own_Lon", "LON"},
    {"TOP_INFO", "Own_SOG", "SOG"},
    {"TOP_INFO", "Own_COG", "COG"},
    {"TOP_INFO", "Bearing_Mode", "Bearing"},
};

// Language files per language index. Each entry pairs a language's .ini path with a readme path,
// both relative. Index 0 is the English pair, 1 the TW pair and 2 the CN pair; this order is what
// the index given to languageFilesFor means. The count 3 is written in the type, so a new entry
// needs it raised too.
constexpr std::array<LanguageFiles, 3> kLanguages{{
    {"Lang/Lang-EN.ini", "Lang/ReadMe-EN_BRISELMARINE.txt"},
    {"Lang/Lang-TW.ini", "Lang/ReadMe-TW.txt"},
    {"Lang/Lang-CN.ini", "Lang/ReadMe-CN.txt"},
}};

}  // namespace

// Bounds-checked lookup into kLanguages: 0, 1 and 2 give the English, TW and CN entries. Any other
// value, say -1 or 3, gives nullptr, so callers must test the result before using it. A non-null
// pointer refers to a static array and stays valid for the whole program.
const LanguageFiles* languageFilesFor(int index) {
    if (index < 0 || index >= static_cast<int>(kLanguages.size())) {
        return nullptr;
    }
    return &kLanguages[static_cast<std::size_t>(index)];
}

// Filling the map in reset() means a fresh object already answers every table key in English,
// before any language file is loaded.
LangTexts::LangTexts() { reset(); }

// Rebuilds the map from kBuiltIn alone and drops whatever a language file put in. Calling it
// before load() means every entry hands English to the file as its current text, rather than the
// previous language's text.
void LangTexts::reset() {
    // The map only ever holds pairs from kBuiltIn: load() changes values but never adds keys.
    // Clearing and refilling therefore gives the same key set every time.
    texts_.clear();
    for (const BuiltIn& b : kBuiltIn) {
        // operator[] inserts or overwrites, so a pair listed twice in the table would keep its
        // later English value.
        texts_[{b.section, b.key}] = QString::fromUtf8(b.english);
    }
}

// Looks up the (section, key) pair. When the pair is absent it returns the key itself rather than
// an empty string, so a misspelled key shows on screen as its own name. For example,
// text("SENSOR_PORT", "Baud_Rate") gives "Baud Rate" from the table or the loaded language, while
// text("MENU", "Nope") gives "Nope".
QString LangTexts::text(const char* section, const char* key) const {
    const auto it = texts_.find({section, key});
    return it != texts_.end() ? it->second : QString::fromUtf8(key);
}

// Walks the entries already in the map and asks the language file for each one by its section and
// key, passing the current text as the third argument. Whatever readString returns becomes the new
// text. Keys the file holds that kBuiltIn lacks are never looked at, so a language file can only
// replace texts and never add them.
void LangTexts::load(const IniFile& languageFile) {
    // k is the key pair. value is bound by reference, so the assignment below updates the map in
    // place.
    for (auto& [k, value] : texts_) {
        // The stored QString goes out as UTF-8 through toStdString, and the result comes back
        // through fromStdString, also as UTF-8. Non-ASCII texts are therefore not narrowed on the
        // round trip.
        const std::string current = value.toStdString();
        value = QString::fromStdString(languageFile.readString(k.first, k.second, current));
    }
}

// Builds an IniFile from the path, which lives only for this call, and hands it to the overload
// above.
void LangTexts::load(const std::filesystem::path& languageFile) { load(IniFile(languageFile)); }

}  // namespace corvane
