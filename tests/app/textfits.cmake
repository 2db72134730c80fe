# Every window in each interface language against the room its controls give
# their texts. It builds the screens with the fixtures of their own folders.
tovella_add_test(tst_textfits LABEL gui TIMEOUT 600
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_textfits.cpp ${CMAKE_CURRENT_LIST_DIR}/TextFit.h
                         ${CMAKE_CURRENT_LIST_DIR}/../voice/FakeSpeechEngine.h
                 LIBS tovella_app)
target_include_directories(tst_textfits PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../agent ${CMAKE_CURRENT_LIST_DIR}/../panel
                           ${CMAKE_CURRENT_LIST_DIR}/../popover ${CMAKE_CURRENT_LIST_DIR}/../settings
                           ${CMAKE_CURRENT_LIST_DIR}/../voice)
