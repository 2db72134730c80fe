# The shell's keyboard on the test session's X display: the real monitor,
# chords typed by another client, keys typed into Tovella's own windows, and
# the copy and paste shortcuts a terminal takes.
tovella_add_test(tst_shellkeyboard LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shellkeyboard.cpp
                 LIBS tovella_app tovella_test_target_driver
                 ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_shellkeyboard PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
