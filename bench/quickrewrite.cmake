# The client's own overhead on a quick rewrite (needs the test fakes and the loopback backend).
if(TARGET tovella_test_support)
    add_executable(bench_quickrewrite ${CMAKE_CURRENT_LIST_DIR}/bench_quickrewrite.cpp)
    target_link_libraries(bench_quickrewrite PRIVATE tovella_app tovella_test_support Qt6::Test benchmark::benchmark)
endif()
