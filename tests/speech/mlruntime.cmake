tovella_add_test(tst_ml_runtime LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mlruntime.cpp
                 LIBS voxtide_test_support)
