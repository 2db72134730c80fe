# The settings window: its tab bar, the General, Sound, Voice and Grammar
# tabs and the protected-words sheet, over real defaults files; its pictures
# hold the application's Presets and Team tabs (the latter on a loopback
# backend).
tovella_add_test(tst_settingswindow LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settingswindow.cpp
                 LIBS tovella_settings tovella_teams)
