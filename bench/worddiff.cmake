add_executable(bench_worddiff ${CMAKE_CURRENT_LIST_DIR}/bench_worddiff.cpp
               ${CMAKE_CURRENT_LIST_DIR}/OffscreenWidgetsMain.cpp)
target_link_libraries(bench_worddiff PRIVATE tovella_panel benchmark::benchmark)
target_include_directories(bench_worddiff PRIVATE ${CMAKE_CURRENT_LIST_DIR})
