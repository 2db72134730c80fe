tovella_add_test(tst_homefilesearch LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_homefilesearch.cpp
    LIBS tovella_platform_desktop)
