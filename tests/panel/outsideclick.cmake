# Real clicks on the X server against the panels: shares the pointer with the
# other x11 tests, so it never runs beside them.
tovella_add_test(tst_paneloutsideclick LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paneloutsideclick.cpp
                 LIBS tovella_panel ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_paneloutsideclick PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
