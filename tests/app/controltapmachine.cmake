tovella_add_test(tst_controltapmachine LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_controltapmachine.cpp LIBS tovella_app)
