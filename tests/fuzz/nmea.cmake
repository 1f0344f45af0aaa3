# Fuzz target of the sentence layer's intake (random bytes and mutated real sentences).
corvane_add_fuzzer(nmea_intake_fuzzer SOURCE ${PROJECT_SOURCE_DIR}/tests/nmea/NmeaIntakeFuzzer.cpp
                   DICT ${CMAKE_CURRENT_LIST_DIR}/nmea.dict LIBS corvane_nmea)
