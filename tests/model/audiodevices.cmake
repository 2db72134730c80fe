tovella_add_test(tst_audiodevicemanager LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_audiodevicemanager.cpp
    LIBS tovella_model)
tovella_add_test(tst_multimediaaudiodevices LABEL gui
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_multimediaaudiodevices.cpp
    LIBS tovella_platform_desktop)
