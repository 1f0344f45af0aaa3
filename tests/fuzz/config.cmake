# Fuzz targets of the configuration program's inputs: the transponder's replies through the page
# handlers and the device-data reader, and the saved configuration file. Core sources only.
set(config_logic_sources ${PROJECT_SOURCE_DIR}/config/DeviceData.cpp ${PROJECT_SOURCE_DIR}/config/PageRules.cpp
    ${PROJECT_SOURCE_DIR}/config/ConfigFile.cpp)
corvane_add_fuzzer(config_reply_fuzzer SOURCE ${PROJECT_SOURCE_DIR}/tests/config/ConfigReplyFuzzer.cpp LIBS corvane_nmea)
target_sources(config_reply_fuzzer PRIVATE ${config_logic_sources})
target_include_directories(config_reply_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/config)
corvane_add_fuzzer(config_file_fuzzer SOURCE ${PROJECT_SOURCE_DIR}/tests/config/ConfigFileFuzzer.cpp LIBS corvane_nmea)
target_sources(config_file_fuzzer PRIVATE ${config_logic_sources})
target_include_directories(config_file_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/config)
