# The window-context walk over a fake accessibility tree (needs the test fakes).
if(TARGET tovella_test_support)
    add_executable(bench_windowcontext ${CMAKE_CURRENT_LIST_DIR}/bench_windowcontext.cpp)
    target_link_libraries(bench_windowcontext PRIVATE tovella_app tovella_test_support benchmark::benchmark)
endif()
