find_package(Qt6 REQUIRED COMPONENTS Concurrent)
tovella_add_test(tst_singleinstance LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_singleinstance.cpp
                 LIBS tovella_platform Qt6::Concurrent)
