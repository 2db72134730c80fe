# The backend's account, verification and catalogue calls.
tovella_add_test(account_requests_test LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AccountRequestsTest.cpp
    LIBS tovella_model)
