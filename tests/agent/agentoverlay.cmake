tovella_add_test(tst_agentoverlay LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentoverlay.cpp LIBS tovella_agent)
