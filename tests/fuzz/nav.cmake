# Fuzz targets of the navigation files (Markers.csv, the track list, track point files). Their
# readers use no Qt, so they build in the fuzz configuration too.
set(corvane_nav_src ${PROJECT_SOURCE_DIR}/viewer/nav)
corvane_add_fuzzer(fuzz_nav_files SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_nav_files.cpp)
target_sources(fuzz_nav_files PRIVATE ${corvane_nav_src}/NavTables.cpp ${PROJECT_SOURCE_DIR}/common/SafeFile.cpp)
target_include_directories(fuzz_nav_files PRIVATE ${PROJECT_SOURCE_DIR}/viewer ${PROJECT_SOURCE_DIR}/nmea ${PROJECT_SOURCE_DIR}/common)
