tovella_add_test(tst_teamjoining LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_teamjoining.cpp LIBS tovella_teams)
