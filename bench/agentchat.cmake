add_executable(bench_agentchat ${CMAKE_CURRENT_LIST_DIR}/bench_agentchat.cpp
               ${CMAKE_CURRENT_LIST_DIR}/OffscreenWidgetsMain.cpp)
target_link_libraries(bench_agentchat PRIVATE tovella_agent benchmark::benchmark)
