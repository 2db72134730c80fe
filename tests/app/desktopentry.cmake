# The desktop entry must pass the desktop's own checker.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
add_test(NAME desktop_entry_valid COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/resources/desktop/tovella.desktop)
set_tests_properties(desktop_entry_valid PROPERTIES LABELS unit FAIL_REGULAR_EXPRESSION "error|warning")
