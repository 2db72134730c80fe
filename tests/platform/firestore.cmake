# The document listener against the loopback document-database stand-in.
tovella_add_test(tst_firestorelistener LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firestorelistener.cpp
    LIBS tovella_platform)
