# The agent from Control+Space to Escape on the test session's X display, with
# the backend on loopback and another application as the user's window.
tovella_add_test(tst_agentendtoend LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentendtoend.cpp
                 LIBS tovella_app tovella_agent tovella_test_target_driver
                 ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_agentendtoend PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
