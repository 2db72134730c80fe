# The team's own AI-provider keys: the records, the requests on a loopback
# backend, the key screen and the settings window's Team tab.
tovella_add_test(tst_byokrecords LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_byokrecords.cpp LIBS tovella_teams)
tovella_add_test(tst_byokrequests LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_byokrequests.cpp LIBS tovella_teams)
tovella_add_test(tst_byoksettings LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_byoksettings.cpp LIBS tovella_teams)
tovella_add_test(tst_teamtab LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_teamtab.cpp LIBS tovella_teams)
# A shown key selected in the key sheet, read back from PRIMARY by a second X
# client; it owns the display's selection while it runs.
tovella_add_test(tst_byokkeyselection LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_byokkeyselection.cpp
                 LIBS tovella_teams tovella_platform_desktop ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_byokkeyselection PROPERTIES RESOURCE_LOCK x11_desktop)
