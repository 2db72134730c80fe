tovella_add_test(tst_toast LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_toast.cpp LIBS tovella_app)
