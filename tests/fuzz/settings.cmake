# Fuzz targets of the INI reader with the viewer's settings file, and of the language files of both
# programs. The settings readers use no Qt; the language texts need Qt Core only.
set(corvane_settings_sources ${PROJECT_SOURCE_DIR}/common/IniFile.cpp ${PROJECT_SOURCE_DIR}/common/SafeFile.cpp)
corvane_add_fuzzer(settings_files_fuzzer SOURCE ${CMAKE_CURRENT_LIST_DIR}/SettingsFilesFuzzer.cpp)
target_sources(settings_files_fuzzer PRIVATE ${corvane_settings_sources} ${PROJECT_SOURCE_DIR}/viewer/settings/ViewerSettings.cpp
               ${PROJECT_SOURCE_DIR}/links/SensorPortSettings.cpp ${PROJECT_SOURCE_DIR}/links/NmeaOutputSettings.cpp)
target_include_directories(settings_files_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/common ${PROJECT_SOURCE_DIR}/viewer
                           ${PROJECT_SOURCE_DIR}/links)

find_package(Qt6 6.4 COMPONENTS Core)
if(TARGET Qt6::Core)
  corvane_add_fuzzer(language_files_fuzzer SOURCE ${CMAKE_CURRENT_LIST_DIR}/LanguageFilesFuzzer.cpp LIBS Qt6::Core)
  target_sources(language_files_fuzzer PRIVATE ${corvane_settings_sources} ${PROJECT_SOURCE_DIR}/viewer/texts/LangTexts.cpp
                 ${PROJECT_SOURCE_DIR}/config/ConfigTexts.cpp)
  target_include_directories(language_files_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/common ${PROJECT_SOURCE_DIR}/viewer
                             ${PROJECT_SOURCE_DIR}/config)
endif()
