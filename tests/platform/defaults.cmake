tovella_add_test(tst_defaultsstore LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_defaultsstore.cpp LIBS tovella_platform)
