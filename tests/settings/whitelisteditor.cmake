# The protected-words sheet over a real defaults file.
tovella_add_test(tst_whitelisteditor LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_whitelisteditor.cpp LIBS tovella_settings)
