# The accessibility bus against a real Qt application: the small program in
# tests/atspi_target holds a label, text fields and a password field.
add_executable(atspi_target ${CMAKE_CURRENT_LIST_DIR}/../atspi_target/main.cpp)
target_link_libraries(atspi_target PRIVATE Qt6::Widgets)

tovella_add_test(tst_atspiaccessibility LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atspiaccessibility.cpp
                 LIBS tovella_app)
target_compile_definitions(tst_atspiaccessibility PRIVATE ATSPI_TARGET_PATH="$<TARGET_FILE:atspi_target>")
add_dependencies(tst_atspiaccessibility atspi_target)
# The target needs the keyboard focus of the shared X display.
set_tests_properties(tst_atspiaccessibility PROPERTIES RUN_SERIAL TRUE)
