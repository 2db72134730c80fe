tovella_add_test(tst_floatingpanel LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_floatingpanel.cpp LIBS tovella_panel)
