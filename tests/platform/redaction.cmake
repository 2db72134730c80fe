tovella_add_test(tst_redactedaddress LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_redactedaddress.cpp LIBS tovella_platform)
