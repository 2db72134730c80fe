# Google account sign-in against the loopback authorisation server.
tovella_add_test(google_sign_in_test LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GoogleSignInTest.cpp
    LIBS tovella_platform)

# Secrets in the keyring of the test session.
tovella_add_test(secret_store_test LABEL x11
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecretStoreTest.cpp
    LIBS tovella_platform)
