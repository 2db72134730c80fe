# The word comparison under the real pointer. It moves the display's pointer,
# so it never runs beside the other x11 tests.
tovella_add_test(tst_diffhover LABEL x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_diffhover.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/X11Pointer.h LIBS tovella_panel ENV QT_QPA_PLATFORM=xcb)
set_tests_properties(tst_diffhover PROPERTIES RUN_SERIAL TRUE RESOURCE_LOCK x11_desktop)
