// Built-in English texts of the viewer and their replacement from a language file.
#include "LangTexts.h"

#include <array>

#include "IniFile.h"

namespace corvane {
namespace {

// One row of the built-in catalogue: section and key name the text as the language file does, and
// english is its value, read as UTF-8. The members point at string literals, so the whole table
// can be constexpr and needs no construction at startup. reset() turns each row into a map entry;
// if two rows ever share a section and key, the later row wins, because each assignment overwrites
// the earlier one.
struct BuiltIn {
    const char* section;
    const char* key;
    const char* english;
};

// The English texts: the values every lookup starts from.
constexpr BuiltIn kBuiltIn[] = {
    {"MENU", "File", "File(&F)"},
    {"MENU", "File_Play_Log", "Replay Log > (&P)"},
    {"MENU", "File_Stop_Play", "Stop Replay (&P)"},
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

    {"POPUP_MENU", "Add_Monitored_Ship", "Add to Monitored Ship List"},
    {"POPUP_MENU", "Remove_Monitored_Ship", "Remove from Monitored Ship List"},

    {"RADAR_VIEW", "Radar_View", "Radar View"},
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

    {"TAB_INFO", "Vessel_Info", "Vessel Info."},
    {"TAB_INFO", "AtoN_Info", "AtoN Info."},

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

    {"CHART_NOTICE", "Data_Missing",
     "CHART DATA MISSING: %1 is not there, so land and coastlines are not drawn. Build the chart data with "
     "scripts/build-chart-data.sh (scripts/run-viewer.sh does it too)."},
    {"CHART_NOTICE", "Data_Damaged",
     "CHART DATA DAMAGED: %1 cannot be read whole, so land and coastlines may be missing. Build the chart data "
     "again with scripts/build-chart-data.sh."},
    {"OTHER_MSG", "Warning", "Warning"},
    {"OTHER_MSG", "Error", "Error"},
    {"OTHER_MSG", "Settings_Read_Error", "The settings file cannot be read; the default settings are used:"},
    {"OTHER_MSG", "Settings_Damaged",
     "The settings file is damaged; the default settings are used (the damaged file is kept as .damaged when the settings are saved):"},
    {"OTHER_MSG", "Language_Read_Error", "The language file cannot be read and is not used:"},
    {"OTHER_MSG", "Language_Damaged", "The language file is damaged and is not used:"},
    {"OTHER_MSG", "List_Read_Error",
     "The list file could not be read completely; what could be read is used, and the file is kept as .damaged before it is next written:"},
    {"OTHER_MSG", "Settings_Write_Error", "The settings cannot be saved (disk full or folder read-only?). Retry?"},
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
    {"CONFIG_AIS_SERIAL_PORT", "Config_GPS_Serial_Port", "Config GPS Connection"},
    {"CONFIG_AIS_SERIAL_PORT", "Config_MOB_Serial_Port", "Config MOB Connection"},
    {"CONFIG_AIS_SERIAL_PORT", "TcpIpAddress", "IP Address"},
    {"CONFIG_AIS_SERIAL_PORT", "TcpPort", "Port"},
    {"CONFIG_AIS_SERIAL_PORT", "Connecting", "Connecting..."},
    {"CONFIG_AIS_SERIAL_PORT", "Connected", "Connected"},
    {"CONFIG_AIS_SERIAL_PORT", "Disconnect", "Disconnect"},
    {"CONFIG_AIS_SERIAL_PORT", "BtnDisconnect", "Disconnect"},
    {"CONFIG_AIS_SERIAL_PORT", "Close", "Close"},
    {"CONFIG_AIS_SERIAL_PORT", "Note", "You may input directly desired serial port if the serial port is not listed in the dropdown list."},
    {"OTHER_MSG", "NoSerialPortExist", "All serial ports are occupied or no existing!"},
    {"OTHER_MSG", "AutoDetectTimeOut", "Serial port detecting failed!"},
    {"OTHER_MSG", "CheckPortError", "Note! Any force connect this serial port may cause unpredictable mistakes. Continue?"},
    {"QUICK_START", "QuickStart", "Quick Start"},
    {"QUICK_START", "Device_Wizard", "Device Wizard(&W)"},
    {"QUICK_START", "Close", "Close"},
    {"QUICK_START", "Auto", "Auto"},
    {"QUICK_START", "Manual", "Manual"},
    {"QUICK_START", "AutoManualConnect", "1. Before connecting the serial port, please ensure that the device is connected to your computer and turned on."},
    {"QUICK_START", "AutoConnect", "2. Auto detect serial port and baud rate, click the connect button to start the device connection."},
    {"QUICK_START", "AutoConnectNote1", "Notice: If the connecting device is a Receiver, the auto mode connection works only if the Receiver is receiving AIS. If not sure it is receiving AIS, set serial port and baud rate manually."},
    {"QUICK_START", "AutoConnectNote2", "Notice: In some cases, virtual port (ex: bluetooth) may fail to be detected in auto mode. If it happens, switch to manual mode and input serial port number manually."},
    {"QUICK_START", "ManualConnect", "2. Select appropriate serial port and baud rate, and then click the connect button to start the device connection."},
    {"QUICK_START", "ManualConnectNote", "Notice: You may input directly desired serial port if the serial port is not listed in the dropdown list."},
    {"QUICK_START", "TcpConnect1", "Before connecting, please ensure that the power of the device to connect is turned on."},
    {"QUICK_START", "TcpConnect2", "Please input IP Address, and then click the connect button to start the device connection."},
    {"SENSOR_LINKS", "Connection_GPS_Port", "Connect GPS Port(&G)"},
    {"SENSOR_LINKS", "Connection_Disconnect_GPS_Port", "Disconnect GPS Port(&I)"},
    {"SENSOR_LINKS", "Input_Serial", "Serial Port"},
    {"SENSOR_LINKS", "Input_Tcp", "TCP"},
    {"SENSOR_LINKS", "Input_WiFi", "Wi-Fi"},
    {"SENSOR_LINKS", "Input_Udp", "UDP (NMEA broadcast)"},
    {"SENSOR_LINKS", "TcpHost", "or host name"},
    {"SENSOR_LINKS", "UdpPort", "UDP Port"},
    {"SENSOR_LINKS", "UdpNote", "Receives NMEA sentences sent to this computer on the UDP port (10110 is the usual one)."},
    {"SENSOR_LINKS", "UdpOpenError", "UDP port open error! The port may be in use by another program. Please check!"},
    {"SENSOR_LINKS", "TcpAddressError", "The address must be four numbers from 0 to 255, or a host name, and the port a number from 1 to 65535."},
    {"SENSOR_LINKS", "Link_Lost", "LINK LOST - no data"},
    {"SENSOR_LINKS", "Link_Reconnecting", "LINK LOST - reconnecting (last data %1)"},
    {"SENSOR_LINKS", "Link_Retrying", "LINK LOST - retrying every minute (last data %1)"},
    {"SENSOR_LINKS", "Last_Data_None", "none"},
    {"SENSOR_LINKS", "No_Data_For", "no data for %1 s"},
    {"SENSOR_LINKS", "No_Valid_Data", "no valid data"},
    {"SENSOR_LINKS", "UdpPortTaken", "UDP port %1 is in use by another program. Close that program or choose another port; for a broadcast feed that several programs receive, tick \"Share the port with other programs\" here and in the other program."},
    {"SENSOR_LINKS", "UdpShare", "Share the port with other programs (broadcast feeds)"},
    {"SENSOR_LINKS", "UdpDrops", "UDP port %1: %2 datagrams lost (the receive buffer was full)"},
    {"SENSOR_LINKS", "TcpUnlock", "Unlock"},
    {"SENSOR_LINKS", "TcpLock", "Lock"},
    {"SENSOR_LINKS", "TcpLockTip", "The address fields are locked so that a stray key cannot change the connection. Click to unlock them for typing; click again to lock them."},
    {"SENSOR_LINKS", "LineSettingsRefused", "The serial port %1 opened, but it does not accept the stored line settings %2 (data bits, parity, stop bits). Use a port that supports them, or change Serial_DataBits, Serial_Parity and Serial_StopBits in the settings file."},

    {"TOOLBUTTON", "Chart_View", "Chart View"},
    {"TOOLBUTTON", "Alpha_View", "vessel list"},
    {"TOOLBUTTON", "Right_Panel", "Ship data panel"},
    {"TOOLBUTTON", "Goto_Own_Ship", "Go to own ship"},
    {"TOOLBUTTON", "Zoom_In", "Zoom in"},
    {"TOOLBUTTON", "Zoom_Out", "Zoom out"},
    {"TOOLBUTTON", "Full_Screen", "Full Screen"},
    {"TOOLBUTTON", "Normal_Screen", "Normal Screen"},

    {"ABOUT", "BaseInfo", "AIS traffic display for the Corvane Class A transponder and AIS receivers."},
    {"ABOUT", "CopyRight", "Copyright (C) Corvane Marine. All rights reserved."},
    {"ABOUT", "OSText", "Operating system:"},
    {"ABOUT", "OK", "OK"},
    {"ABOUT", "Copyright_Tab", "Copyright statement"},
    {"ABOUT", "Base_Tab", "Base infomation"},
    {"GPS", "GPS_STATUS", "GPS Satellite View"},
    {"GPS", "GPS_UTC", "UTC"},
    {"GPS", "GPS_LAT", "LAT"},
    {"GPS", "GPS_LON", "LON"},
    {"GPS", "GPS_FIXMODE", "Fix Mode"},
    {"GPS", "GPS_NOSV", "No. of SV"},
    {"GPS", "GPS_ALTITUDE", "Altitude"},
    {"GPS", "GPS_SIGNALS_MENU", "GPS Satellite Signals"},
    {"GPS", "GPS_FIXED", "Fixed"},
    {"GPS", "GPS_LOST", "Lost"},

    {"TOP_INFO", "Own_Lat", "LAT"},
    {"TOP_INFO", "Own_Lon", "LON"},
    {"TOP_INFO", "Own_SOG", "SOG"},
    {"TOP_INFO", "Own_COG", "COG"},

    // Navigation objects: the chart's pop-up menu, markers, tracks, manager, destination,
    // manual positioning and chart calibration.
    {"POPUP_MENU", "Set_Own_Ship_Location", "Set manual positioning here(&O)"},
    {"POPUP_MENU", "Add_Destination", "Add destination here(&D)"},
    {"POPUP_MENU", "Add_Marker", "Add marker here"},
    {"MENU", "Tools_Marker_Manager", "Marker Manager(&M)"},
    {"MENU", "Tools_Destination", "Destination(&D)"},
    {"MENU", "Tools_Own_Ship", "Manual Positioning(&O)"},
    {"MENU", "Tools_Record_Track", "Record Own Track(&T)"},
    {"MENU", "Chart_Calibration", "Chart Calibration(&C)"},
    {"MENU", "View_Show_Markers", "Show Markers"},
    {"MENU", "View_Show_Tracks", "Show Tracks"},
    {"MARK_PROPERTIES", "Caption", "Marker Properties"},
    {"MARK_PROPERTIES", "Ok", "Ok"},
    {"MARK_PROPERTIES", "Cancel", "Cancel"},
    {"MARK_PROPERTIES", "Marker_Manager", "Marker Manager"},
    {"MARK_PROPERTIES", "MarkMax", "Reach the maximum of markers."},
    {"MARK_PROPERTIES", "MarkWarning", "Warning"},
    {"NAV_MANAGER", "Marker_Manager", "Navigation Manager"},
    {"NAV_MANAGER", "Locate", "Locate"},
    {"NAV_MANAGER", "Edit", "Properties"},
    {"NAV_MANAGER", "Delete", "Delete"},
    {"NAV_MANAGER", "Close", "Close"},
    {"NAV_MANAGER", "Visible", "Visible"},
    {"NAV_MANAGER", "Warning", "Warning"},
    {"NAV_MANAGER", "ConfirmDelete", "Are you sure to delete it?"},
    {"NAV_MANAGER", "Import_GPX", "Import GPX..."},
    {"NAV_MANAGER", "Export_GPX", "Export GPX..."},
    {"NAV_MANAGER", "GpxOpenError", "The file cannot be opened."},
    {"NAV_MANAGER", "GpxTooLarge", "The file is too large for a GPX file of markers and tracks."},
    {"NAV_MANAGER", "GpxInvalid", "The file is not valid GPX (line %1: %2). Nothing was imported."},
    {"NAV_MANAGER", "GpxImported", "Imported %1 markers and %2 tracks."},
    {"NAV_MANAGER", "GpxNotAll", "Not imported (tables full): %1 markers, %2 tracks; %3 track points beyond the limit."},
    {"NAV_MANAGER", "GpxWriteError", "The file cannot be written."},
    {"NAV_MANAGER_MARK", "NO", "NO"},
    {"NAV_MANAGER_MARK", "LABEL", "LABEL"},
    {"NAV_MANAGER_MARK", "LAT", "LAT"},
    {"NAV_MANAGER_MARK", "LON", "LON"},
    {"NAV_MANAGER_MARK", "TabSheetMarkList", "MARKER"},
    {"NAV_MANAGER_ROUTE", "NO", "NO"},
    {"NAV_MANAGER_ROUTE", "NAME", "NAME"},
    {"NAV_MANAGER_ROUTE", "DEPART", "DEPART"},
    {"NAV_MANAGER_ROUTE", "DESTINATION", "DESTINATION"},
    {"NAV_MANAGER_ROUTE", "CREATE_TIME", "CREATE TIME"},
    {"NAV_MANAGER_ROUTE", "VISIBLE", "VISIBLE"},
    {"NAV_MANAGER_ROUTE", "TabSheetRouteList", "ROUTE"},
    {"NAV_MANAGER_TRACK", "NO", "NO"},
    {"NAV_MANAGER_TRACK", "NAME", "NAME"},
    {"NAV_MANAGER_TRACK", "STARTTIME", "START TIME"},
    {"NAV_MANAGER_TRACK", "STOPTIME", "STOP TIME"},
    {"NAV_MANAGER_TRACK", "RECORDTIME", "RECORD TIME"},
    {"NAV_MANAGER_TRACK", "VISIBLE", "VISIBLE"},
    {"NAV_MANAGER_TRACK", "TabSheetTrackList", "TRACK"},
    {"NAV_MANAGER_TRACK", "RecordFailed", "A new track cannot be recorded: the track list is full or the NAV_Data folder cannot be written."},
    {"TRACK", "Caption", "Track Properties"},
    {"TRACK", "NAME", "Name"},
    {"TRACK", "STARTTIME", "Start Time"},
    {"TRACK", "NO", "NO"},
    {"TRACK", "TIME", "TIME"},
    {"TRACK", "LAT", "LAT"},
    {"TRACK", "LON", "LON"},
    {"TRACK", "COG", "COG"},
    {"TRACK", "SOG", "SOG"},
    {"TRACK", "HEADING", "HEADING"},
    {"DESTINATION_SETTING", "Caption", "Destination Setting"},
    {"DESTINATION_SETTING", "Valid", "Configure Destination "},
    {"DESTINATION_SETTING", "Destination", "Destination "},
    {"DESTINATION_SETTING", "Name", "Name "},
    {"DESTINATION_SETTING", "Longitude", "Longitude "},
    {"DESTINATION_SETTING", "Latitude", "Latitude "},
    {"OWN_SHIP_SETTING", "Caption", "Manual Positioning"},
    {"OWN_SHIP_SETTING", "MMSI", "MMSI"},
    {"OWN_SHIP_SETTING", "Longitude", "Longitude"},
    {"OWN_SHIP_SETTING", "Latitude", "Latitude"},
    {"OWN_SHIP_SETTING", "COG", "COG"},
    {"CHART_CALIBRATION", "Chart_Calibration", "Chart Calibration"},
    {"CHART_CALIBRATION", "Enable", "Enable Chart Calibration"},
    {"CHART_CALIBRATION", "Latitude", "Latitude "},
    {"CHART_CALIBRATION", "Longitude", "Longitude "},
    {"CHART_CALIBRATION", "Note", "Note: Configure the range  between  -0.01~0.01"},
    {"CHART_CALIBRATION", "OK", "OK"},
    {"CHART_CALIBRATION", "Cancel", "Cancel"},
    {"CHART_CALIBRATION", "ExceedingRangeMsg", "Exceeding the configurable range."},
#include "AlarmTexts.inc"
#include "NetShareTexts.inc"
#include "PositionTexts.inc"
#include "AlertTexts.inc"
#include "ManualTexts.inc"
#include "ValueTexts.inc"
#include "RecordWriteTexts.inc"
#include "QueryTexts.inc"
};

// The row position is the language index, so the order must stay English, Traditional Chinese,
// Simplified Chinese. The array's size, 3, is also the bound that languageFilesFor checks against,
// so adding a row here extends the valid range by itself.
constexpr std::array<LanguageFiles, 3> kLanguages{{
    {"Lang/Lang-EN.ini", "Lang/ReadMe-EN_BRISELMARINE.txt"},
    {"Lang/Lang-TW.ini", "Lang/ReadMe-TW.txt"},
    {"Lang/Lang-CN.ini", "Lang/ReadMe-CN.txt"},
}};

}  // namespace

// Maps a language index to its pair of file names. The pointer refers to the static table, so it
// stays valid for the whole run and the caller never frees it. For example, 2 gives the Simplified
// Chinese files, while 3 or -1 gives nullptr, which the caller must handle.
const LanguageFiles* languageFilesFor(int index) {
    // The size is cast to int so the comparison stays signed; the negative case is rejected by the
    // first test before any conversion could matter.
    if (index < 0 || index >= static_cast<int>(kLanguages.size())) {
        return nullptr;
    }
    // The index is known to be between 0 and 2 here, so the conversion to size_t is exact.
    return &kLanguages[static_cast<std::size_t>(index)];
}

// A new object holds the English texts before any language file is read, so text() is usable at
// once.
LangTexts::LangTexts() { reset(); }

// Restores every catalogue entry to its English value. Switching languages needs this first,
// because load() only overwrites keys the new file has; without reset, a key missing from the new
// file would keep the text of the previous language.
void LangTexts::reset() {
    // Clearing and refilling leaves the map holding exactly the table's pairs with their English
    // values, whatever earlier loads put there.
    texts_.clear();
    // Each section and key is copied into a std::string pair, so the map owns its keys. Lookups
    // then compare string contents, not the addresses of the literals.
    for (const BuiltIn& b : kBuiltIn) {
        // With a duplicate pair, this assignment replaces the value of the earlier row.
        texts_[{b.section, b.key}] = QString::fromUtf8(b.english);
    }
}

// Returns the current text for a section and key. If the pair is unknown, it returns the key
// itself, so a missing entry shows up as its key name instead of an empty label. For example,
// text("MENU", "File") gives "File(&F)" until a language file replaces it, and text("MENU",
// "Nope") gives "Nope".
QString LangTexts::text(const char* section, const char* key) const {
    // The braces build a temporary pair of std::string from the two C strings for the map search.
    // Matching is exact and case-sensitive, because std::string comparison is.
    const auto it = texts_.find({section, key});
    // The fallback is converted from UTF-8, the same way the built-in values are.
    return it != texts_.end() ? it->second : QString::fromUtf8(key);
}

// The loop runs over the catalogue, not over the file. Only pairs the program already knows can
// change, and extra sections or keys in the file are ignored. The map never gains entries, so the
// key fallback in text() still applies to every unknown pair.
void LangTexts::load(const IniFile& languageFile) {
    // A key the file lacks keeps the text it had.
    for (auto& [k, value] : texts_) {
        // find gives a null pointer when the file lacks the pair, and then the value is left as it
        // is. Otherwise the structured binding's reference writes the file's text straight into
        // the map entry, converted from UTF-8 by fromStdString.
        if (const std::string* text = languageFile.find(k.first, k.second)) value = QString::fromStdString(*text);
    }
}

// Reads and applies a language file in one step, then reports how the file was found so the caller
// can warn about it. Texts already taken from the file stay in place whatever state is returned.
IniFile::State LangTexts::load(const std::filesystem::path& languageFile) {
    // The IniFile lives only for this call. load() copies each value into a QString, so nothing
    // refers to the file after the function returns.
    const IniFile file(languageFile);
    // This calls the IniFile overload: the const object selects it over the path overload, so
    // there is no recursion.
    load(file);
    // The state is read after the texts are applied. Callers get the outcome together with the
    // updated catalogue, without reading the file again.
    return file.state();
}

}  // namespace corvane
