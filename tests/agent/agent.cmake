tovella_add_test(tst_agentservice LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentservice.cpp LIBS tovella_agent)
