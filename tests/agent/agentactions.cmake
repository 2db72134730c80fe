tovella_add_test(tst_agentactions_scripts LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentactions_scripts.cpp
                 LIBS tovella_agent)
