tovella_add_test(tst_speech_logger LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_applogger.cpp
                 LIBS voxtide_test_support)
