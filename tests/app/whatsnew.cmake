tovella_add_test(tst_whatsnew LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_whatsnew.cpp LIBS tovella_app)
