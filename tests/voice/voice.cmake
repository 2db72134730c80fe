tovella_add_test(tst_voiceservice LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_voiceservice.cpp LIBS tovella_voice)
