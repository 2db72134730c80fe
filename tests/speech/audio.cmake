tovella_add_test(tst_speech_audio_converter LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_audioconverter.cpp
                 LIBS voxtide_test_support)
tovella_add_test(tst_speech_sample_sources LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_samplesources.cpp
                 LIBS voxtide_test_support)
# The sample sources are checked against a plain libsndfile and libsoxr conversion.
pkg_check_modules(SPEECH_TEST_AUDIO REQUIRED IMPORTED_TARGET sndfile soxr)
target_link_libraries(tst_speech_sample_sources PRIVATE PkgConfig::SPEECH_TEST_AUDIO)
