# The sign-in state service over an in-memory sign-in client.
tovella_add_test(auth_service_test LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AuthServiceTest.cpp
    LIBS tovella_model)

# The sign-in client against misbehaving loopback peers.
tovella_add_test(auth_client_faults_test LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AuthClientFaultsTest.cpp
    LIBS tovella_model)

# Against the Firebase Authentication emulator that the test session starts.
# Its project settings (e-mail privacy) are shared, so these never overlap.
tovella_add_test(auth_emulator_test LABEL emulator
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AuthEmulatorTest.cpp
    LIBS tovella_model)
# Its prompting keyring puts a password window on the test display, which
# takes the keyboard from any other test typing there.
set_tests_properties(auth_emulator_test PROPERTIES RESOURCE_LOCK "firebase-auth-emulator;x11_desktop")
target_compile_definitions(auth_emulator_test PRIVATE TOVELLA_SILENT_KEYRING="$<TARGET_FILE:silent_keyring>")
add_dependencies(auth_emulator_test silent_keyring)
