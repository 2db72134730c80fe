# Requests that carry a credential never follow a redirect: one row per client.
tovella_add_test(tst_credentialredirects LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_credentialredirects.cpp
    LIBS tovella_agent tovella_teams tovella_model tovella_platform)
