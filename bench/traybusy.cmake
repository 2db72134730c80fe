# The heap over many rewrites' worth of the tray's spinner and error alerts.
add_executable(bench_traybusy ${CMAKE_CURRENT_LIST_DIR}/bench_traybusy.cpp
               ${CMAKE_CURRENT_LIST_DIR}/OffscreenWidgetsMain.cpp)
target_link_libraries(bench_traybusy PRIVATE tovella_app benchmark::benchmark)
