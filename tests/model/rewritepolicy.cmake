tovella_add_test(tst_rewritepolicy LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rewritepolicy.cpp LIBS tovella_model)
