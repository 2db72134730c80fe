# The desktop's default applications: recorder entries in a temporary
# desktop, and a file manager on the test's own session bus.
set(TOVELLA_DESKTOP_SUPPORT ${CMAKE_CURRENT_LIST_DIR}/../support/desktop)
add_executable(tovella_launch_recorder ${TOVELLA_DESKTOP_SUPPORT}/launch_recorder.cpp)
add_executable(tovella_file_manager_standin ${TOVELLA_DESKTOP_SUPPORT}/file_manager_standin.cpp)
target_link_libraries(tovella_file_manager_standin PRIVATE Qt6::Core Qt6::DBus)

tovella_add_test(tst_giodesktopopener LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_giodesktopopener.cpp
    LIBS tovella_platform_desktop Qt6::DBus)
add_dependencies(tst_giodesktopopener tovella_launch_recorder tovella_file_manager_standin)
target_compile_definitions(tst_giodesktopopener PRIVATE
    TOVELLA_TEST_LAUNCH_RECORDER="$<TARGET_FILE:tovella_launch_recorder>"
    TOVELLA_TEST_FILE_MANAGER="$<TARGET_FILE:tovella_file_manager_standin>")
