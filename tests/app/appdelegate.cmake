tovella_add_test(tst_appdelegate LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_appdelegate.cpp LIBS tovella_app)
