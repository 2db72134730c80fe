tovella_add_test(tst_quickrewrite LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_quickrewrite.cpp LIBS tovella_app)
