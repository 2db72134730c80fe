add_executable(bench_protectedwords ${CMAKE_CURRENT_LIST_DIR}/bench_protectedwords.cpp
               ${CMAKE_CURRENT_LIST_DIR}/OffscreenWidgetsMain.cpp)
target_link_libraries(bench_protectedwords PRIVATE tovella_settings benchmark::benchmark)
