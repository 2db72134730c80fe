# The team's own AI-provider keys: the records, the requests on a loopback
# backend, the key screen and the settings window's Team tab.
tovella_add_test(tst_byokrecords LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_byokrecords.cpp LIBS tovella_teams)
tovella_add_test(tst_byokrequests LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_byokrequests.cpp LIBS tovella_teams)
tovella_add_test(tst_byoksettings LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_byoksettings.cpp LIBS tovella_teams)
tovella_add_test(tst_teamtab LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_teamtab.cpp LIBS tovella_teams)
