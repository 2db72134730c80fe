tovella_add_test(tst_textinsertion LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_textinsertion.cpp LIBS tovella_app)
