# The presets' summary, editor mapping and picker filter, without widgets.
tovella_add_test(tst_presetediting SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_presetediting.cpp LIBS tovella_model)
# The Presets tab, the application picker over temporary XDG folders, and the
# preset editor, against real defaults files.
tovella_add_test(tst_presetstab LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_presetstab.cpp LIBS tovella_settings)
