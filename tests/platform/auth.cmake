# Google account sign-in against the loopback authorisation server.
tovella_add_test(google_sign_in_test LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GoogleSignInTest.cpp
    LIBS tovella_platform)

# Secrets in the keyring of the test session.
tovella_add_test(secret_store_test LABEL x11
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecretStoreTest.cpp
    LIBS tovella_platform)
# The keyring daemons it starts may show their windows on the test display.
set_tests_properties(secret_store_test PROPERTIES RESOURCE_LOCK x11_desktop)

# A keyring that owns the Secret Service's name and never answers, for the
# tests of a desktop whose keyring hangs.
pkg_check_modules(DBUS1 REQUIRED IMPORTED_TARGET dbus-1)
add_executable(silent_keyring ${CMAKE_CURRENT_LIST_DIR}/SilentKeyring.c)
target_link_libraries(silent_keyring PRIVATE PkgConfig::DBUS1)
target_compile_definitions(secret_store_test PRIVATE
    TOVELLA_SILENT_KEYRING="$<TARGET_FILE:silent_keyring>")
add_dependencies(secret_store_test silent_keyring)
