# Fuzz targets of the receive path's line assembly and of the simulator's state file.
corvane_add_fuzzer(links_line_assembly_fuzzer SOURCE ${PROJECT_SOURCE_DIR}/tests/links/LineAssemblyFuzzer.cpp LIBS corvane_nmea)
corvane_add_fuzzer(sim_state_fuzzer SOURCE ${PROJECT_SOURCE_DIR}/tests/sim/SimStateFuzzer.cpp LIBS corvane_nmea)
target_sources(sim_state_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/tools/sim/SimConfig.cpp)
target_include_directories(sim_state_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/tools/sim)
