tovella_add_test(tst_selectionmonitor LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_selectionmonitor.cpp LIBS tovella_app)
