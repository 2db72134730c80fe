# The X11 clipboard shared with a second application; it owns the display's
# clipboard while it runs, so it never runs beside the other x11 tests.
tovella_add_test(tst_qtpasteboard LABEL x11
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_qtpasteboard.cpp
    LIBS tovella_platform_desktop tovella_model tovella_test_target_driver
    ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_qtpasteboard PROPERTIES RESOURCE_LOCK x11_desktop)
