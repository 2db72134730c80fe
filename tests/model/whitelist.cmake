tovella_add_test(tst_whitelistmanager LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_whitelistmanager.cpp
    LIBS tovella_model)
