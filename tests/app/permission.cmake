tovella_add_test(tst_accessibilitypermission LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_accessibilitypermission.cpp
                 LIBS tovella_app)
