# The popover's standing choices, without widgets: only the model library.
tovella_add_test(tst_popoverchoices SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_popoverchoices.cpp LIBS tovella_model)
