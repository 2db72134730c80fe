# The frontmost application under the test session's window manager; it
# changes the active window, so it never runs beside the other x11 tests.
tovella_add_test(tst_x11runningapplications LABEL x11
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_x11runningapplications.cpp
    LIBS tovella_platform_desktop tovella_test_target_driver
    ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_x11runningapplications PROPERTIES RESOURCE_LOCK x11_desktop)
