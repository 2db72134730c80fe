# "Another application" for the x11 tests, and the class that drives it.
add_executable(tovella_test_target ${CMAKE_CURRENT_LIST_DIR}/target/main.cpp)
target_link_libraries(tovella_test_target PRIVATE Qt6::Widgets)

add_library(tovella_test_target_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/TestTargetApp.cpp
            ${CMAKE_CURRENT_LIST_DIR}/TestTargetApp.h)
target_include_directories(tovella_test_target_driver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tovella_test_target_driver PUBLIC Qt6::Core)
target_compile_definitions(tovella_test_target_driver PRIVATE
                           TOVELLA_TEST_TARGET_PATH="$<TARGET_FILE:tovella_test_target>")
add_dependencies(tovella_test_target_driver tovella_test_target)
