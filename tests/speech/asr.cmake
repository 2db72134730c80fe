tovella_add_test(tst_speech_tdt_decoder LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tdtdecoder.cpp
                 LIBS voxtide_test_support)
tovella_add_test(tst_speech_asr_manager LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_asrmanager.cpp
                 LIBS voxtide_test_support)
tovella_add_test(tst_speech_chunks LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chunkprocessor.cpp
                 LIBS voxtide_test_support)
