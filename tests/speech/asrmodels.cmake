tovella_add_test(tst_speech_asr_models LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_asrmodels.cpp
                 LIBS voxtide_test_support)
