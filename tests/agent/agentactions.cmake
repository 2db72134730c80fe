tovella_add_test(tst_agentactions_scripts LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentactions_scripts.cpp
                 LIBS tovella_agent)
# The event file is read back with a calendar parser.
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
tovella_add_test(tst_agentactions LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_agentactions.cpp
                 LIBS tovella_agent PkgConfig::LIBICAL)
