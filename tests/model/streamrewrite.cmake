tovella_add_test(tst_streamrewrite LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_streamrewrite.cpp LIBS tovella_model z)
