tovella_add_test(tst_speech_records LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_records.cpp
                 LIBS voxtide_test_support)
