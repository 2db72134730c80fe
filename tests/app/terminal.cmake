# A double tap in a real terminal emulator on the test session's X display.
tovella_add_test(tst_terminal LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_terminal.cpp
                 LIBS tovella_app
                 ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_terminal PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
