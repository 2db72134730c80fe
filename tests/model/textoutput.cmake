tovella_add_test(tst_textoutput LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_textoutput.cpp
    LIBS tovella_model)
