add_executable(bench_agentchat ${CMAKE_CURRENT_LIST_DIR}/bench_agentchat.cpp)
target_link_libraries(bench_agentchat PRIVATE tovella_agent benchmark::benchmark)
