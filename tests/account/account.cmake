# The sign-in, sign-up, reset and verification screens over an in-memory
# sign-in client and the loopback backend.
tovella_add_test(tst_account LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_account.cpp LIBS tovella_account)
