# Fuzz target of the safety functions' list files (AIS_MOB_List.csv, buddy.csv, AlarmList.txt). Their
# readers use no Qt, so they build in the fuzz configuration too.
set(corvane_alarm_src ${PROJECT_SOURCE_DIR}/viewer)
corvane_add_fuzzer(alarm_list_files_fuzzer SOURCE ${CMAKE_CURRENT_LIST_DIR}/AlarmListFilesFuzzer.cpp LIBS corvane_ais)
target_sources(alarm_list_files_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/common/ListFile.cpp ${PROJECT_SOURCE_DIR}/common/SafeFile.cpp
               ${corvane_alarm_src}/alarms/FriendList.cpp ${corvane_alarm_src}/mob/MobDeviceTable.cpp
               ${corvane_alarm_src}/safety/SafetyMessages.cpp)
target_include_directories(alarm_list_files_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/common ${corvane_alarm_src})
