add_executable(bench_ssereader ${CMAKE_CURRENT_LIST_DIR}/bench_ssereader.cpp)
target_link_libraries(bench_ssereader PRIVATE tovella_model benchmark::benchmark)
