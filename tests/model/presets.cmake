tovella_add_test(tst_apppresetmanager LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_apppresetmanager.cpp
    LIBS tovella_model)
tovella_add_test(tst_xdgworkspace LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_xdgworkspace.cpp
    LIBS tovella_platform)
