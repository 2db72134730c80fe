tovella_add_test(tst_teamrecords LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_teamrecords.cpp LIBS tovella_teams)
tovella_add_test(tst_teamservice LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_teamservice.cpp LIBS tovella_teams)
