# The machine's own language is German here, so that following the system is
# told apart from the English source texts.
tovella_add_test(tst_languagemanager LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_languagemanager.cpp
    LIBS tovella_model
    ENV "LANGUAGE=de" "LC_ALL=de_DE.UTF-8" "LC_MESSAGES=de_DE.UTF-8" "LANG=de_DE.UTF-8")
