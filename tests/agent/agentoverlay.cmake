tovella_add_test(tst_agentoverlay LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentoverlay.cpp LIBS tovella_agent)
# It moves the keyboard between windows, so it never runs beside the other x11 tests.
tovella_add_test(tst_agentoverlay_x11 LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentoverlay_x11.cpp
                 LIBS tovella_agent tovella_test_target_driver ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_agentoverlay_x11 PROPERTIES RESOURCE_LOCK x11_desktop)
