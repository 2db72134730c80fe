tovella_add_test(tst_models LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_models.cpp LIBS tovella_model)
tovella_add_test(tst_shortcutsettings LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shortcutsettings.cpp LIBS tovella_model)
tovella_add_test(tst_apiservice LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_apiservice.cpp LIBS tovella_model)
