# Sign-in driven purely over the accessibility bus against the Firebase
# Authentication emulator: the shell with its popover and tray menu runs as
# another process (signin_target), found and driven by accessible names.
add_executable(signin_target ${CMAKE_CURRENT_LIST_DIR}/signin_target/main.cpp)
target_link_libraries(signin_target PRIVATE tovella_app tovella_test_support)

pkg_check_modules(ATSPI_TEST REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0)
tovella_add_test(atspi_signin_test LABEL emulator SOURCES ${CMAKE_CURRENT_LIST_DIR}/AtspiSignInTest.cpp
                 LIBS Qt6::Network PkgConfig::ATSPI_TEST)
target_compile_definitions(atspi_signin_test PRIVATE SIGNIN_TARGET_PATH="$<TARGET_FILE:signin_target>")
add_dependencies(atspi_signin_test signin_target)
# The target's windows need the shared X display, and it signs in on the emulator.
set_tests_properties(atspi_signin_test PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK "x11_desktop;firebase-auth-emulator")
