tovella_add_test(tst_actionrouter LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_actionrouter.cpp LIBS tovella_agent)
