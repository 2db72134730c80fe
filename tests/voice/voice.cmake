tovella_add_test(tst_voicerecording SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_voicerecording.cpp LIBS tovella_voice)
tovella_add_test(tst_transcriptcleanup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_transcriptcleanup.cpp LIBS tovella_voice)
tovella_add_test(tst_parakeetservice SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_parakeetservice.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/FakeSpeechEngine.h LIBS tovella_voice)
tovella_add_test(tst_voiceservice LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_voiceservice.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/FakeSpeechEngine.h LIBS tovella_voice)
tovella_add_test(tst_voiceoverlay LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_voiceoverlay.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/FakeSpeechEngine.h LIBS tovella_voice)
tovella_add_test(tst_audiocapture LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_audiocapture.cpp LIBS tovella_platform_desktop)
tovella_add_test(tst_voxtideengine SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_voxtideengine.cpp
                 LIBS tovella_voice voxtide_test_support)
