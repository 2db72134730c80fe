tovella_add_test(tst_worddiff SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_worddiff.cpp LIBS tovella_panel)
tovella_add_test(tst_panelpresentation SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_panelpresentation.cpp LIBS tovella_panel)
tovella_add_test(tst_floatingpanel LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_floatingpanel.cpp LIBS tovella_panel)
tovella_add_test(tst_panelrequests LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_panelrequests.cpp LIBS tovella_panel)
tovella_add_test(tst_panelviews LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_panelviews.cpp LIBS tovella_panel)
tovella_add_test(tst_panelendtoend LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_panelendtoend.cpp ${CMAKE_CURRENT_LIST_DIR}/X11Pointer.h
                 LIBS tovella_panel tovella_test_target_driver ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_panelendtoend PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
