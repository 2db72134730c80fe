tovella_add_test(tst_speech_hub LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_downloadutils.cpp
                 LIBS voxtide_test_support)
# Proxies are read once per process, when the hub session is made: a process of its own.
tovella_add_test(tst_speech_hub_proxy LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hubproxy.cpp
                 LIBS voxtide_test_support)
