# The rewrite view model, the remembered choices and the popover's screens,
# against the loopback backend and document-database stand-in.
tovella_add_test(tst_popover LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_popover.cpp LIBS tovella_popover tovella_account)

# A user signs up, signs out and signs in through the popover's screens against
# the Firebase Authentication emulator that the test session starts.
tovella_add_test(popover_emulator_test LABEL emulator
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PopoverEmulatorTest.cpp
    LIBS tovella_popover tovella_account)
set_tests_properties(popover_emulator_test PROPERTIES RESOURCE_LOCK firebase-auth-emulator)
