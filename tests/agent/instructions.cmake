# The tool catalogue and the system prompt against their golden files.
tovella_add_test(agent_instructions_test LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AgentInstructionsTest.cpp
    LIBS tovella_agent)
target_compile_definitions(agent_instructions_test PRIVATE AGENT_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
