# The rewrite view model, the remembered choices and the popover's screens,
# against the loopback backend and document-database stand-in.
tovella_add_test(tst_popover LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_popover.cpp LIBS tovella_popover)
