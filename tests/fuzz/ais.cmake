# AIS decoding and the target table: the decoder on raw payload bits, and the whole intake on lines.
corvane_add_fuzzer(ais_decode_fuzzer SOURCE ${CMAKE_CURRENT_LIST_DIR}/AisDecodeFuzzer.cpp LIBS corvane_ais)
corvane_add_fuzzer(ais_intake_fuzzer SOURCE ${CMAKE_CURRENT_LIST_DIR}/AisIntakeFuzzer.cpp
                   DICT ${CMAKE_CURRENT_LIST_DIR}/nmea.dict LIBS corvane_ais)
# Text forms of positions, angles and times from any value, and the field conversions under them.
corvane_add_fuzzer(text_forms_fuzzer SOURCE ${CMAKE_CURRENT_LIST_DIR}/TextFormsFuzzer.cpp LIBS corvane_ais)
