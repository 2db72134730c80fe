# The double tap against another application on the test session's X display.
tovella_add_test(tst_endtoend LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_endtoend.cpp
                 LIBS tovella_app tovella_test_target_driver
                 ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_endtoend PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
