# The settings window on a real X server with a window manager: brought to
# the front and given the keyboard when opened over another window.
tovella_add_test(tst_settingswindow_x11 LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settingswindow_x11.cpp
                 LIBS tovella_settings ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_settingswindow_x11 PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
