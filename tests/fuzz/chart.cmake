# Fuzz targets of the chart's file readers (coastline files, GEO item file). The readers use no Qt,
# so they build in the fuzz configuration too.
set(corvane_chart_src ${PROJECT_SOURCE_DIR}/viewer/chart)
foreach(target fuzz_chart_seachart fuzz_chart_geoitems)
  corvane_add_fuzzer(${target} SOURCE ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp)
  target_sources(${target} PRIVATE ${corvane_chart_src}/ByteSource.cpp ${corvane_chart_src}/SeaChartFile.cpp
                                   ${corvane_chart_src}/GeoItemFile.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/viewer)
endforeach()
