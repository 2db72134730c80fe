# The keyboard of the X server: what the monitor sees and what the synthesizer
# types into another application. Both share the display's focus and keyboard
# with the other x11 tests, so they never run beside them.
tovella_add_test(tst_x11inputmonitor LABEL x11
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_x11inputmonitor.cpp
    LIBS tovella_platform_desktop)
tovella_add_test(tst_xtestkeysynthesizer LABEL x11
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_xtestkeysynthesizer.cpp
    LIBS tovella_platform_desktop tovella_test_target_driver
    ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_x11inputmonitor tst_xtestkeysynthesizer PROPERTIES RESOURCE_LOCK x11_desktop)
