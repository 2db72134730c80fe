add_executable(bench_presets ${CMAKE_CURRENT_LIST_DIR}/bench_presets.cpp
               ${CMAKE_CURRENT_LIST_DIR}/OffscreenWidgetsMain.cpp)
target_link_libraries(bench_presets PRIVATE tovella_settings benchmark::benchmark)
