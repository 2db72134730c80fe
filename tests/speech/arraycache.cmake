tovella_add_test(tst_speech_array_cache LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mlarraycache.cpp
                 LIBS voxtide_test_support)
