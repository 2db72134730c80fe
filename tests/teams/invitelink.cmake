# An invitation link opened through the desktop's URL handler on the test
# session's X display reaches the running Tovella, whose window joins the team.
tovella_add_test(tst_invitelink LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_invitelink.cpp LIBS tovella_app
                 ENV QT_QPA_PLATFORM=xcb)
target_compile_definitions(tst_invitelink PRIVATE DEEPLINK_LAUNCHER="$<TARGET_FILE:deeplink_launcher>")
add_dependencies(tst_invitelink deeplink_launcher)
