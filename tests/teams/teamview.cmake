tovella_add_test(tst_teamview LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_teamview.cpp LIBS tovella_teams)
