# Speed and memory of the speech engine: converting long recordings through the
# disk-backed sample source, and downloading model files from a loopback hub.
if(TARGET voxtide)
    add_executable(bench_speech_conversion ${CMAKE_CURRENT_LIST_DIR}/speech_conversion.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/speech_bench_memory.h)
    target_link_libraries(bench_speech_conversion PRIVATE voxtide benchmark::benchmark)
endif()
if(TARGET voxtide AND TARGET tovella_test_support)
    add_executable(bench_speech_download ${CMAKE_CURRENT_LIST_DIR}/speech_download.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/speech_bench_memory.h)
    target_include_directories(bench_speech_download PRIVATE ${PROJECT_SOURCE_DIR}/tests/speech/support)
    target_link_libraries(bench_speech_download PRIVATE voxtide tovella_test_support benchmark::benchmark)
endif()
if(TARGET voxtide AND TARGET tovella_test_support)
    add_executable(bench_speech_recognition ${CMAKE_CURRENT_LIST_DIR}/speech_recognition.cpp)
    target_link_libraries(bench_speech_recognition PRIVATE voxtide tovella_test_support benchmark::benchmark)
endif()
