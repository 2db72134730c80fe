tovella_add_test(tst_agentactions_scripts LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentactions_scripts.cpp
                 LIBS tovella_agent)
# The event file is read back with a calendar parser.
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
tovella_add_test(tst_agentactions LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentactions.cpp
                 LIBS tovella_agent PkgConfig::LIBICAL)
# Insertion into another application's window on the test session's X display.
tovella_add_test(tst_agentactions_insert LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentactions_insert.cpp
                 LIBS tovella_agent tovella_test_target_driver
                 ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_agentactions_insert PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
