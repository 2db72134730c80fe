# The agent's requests to the backend, over a loopback server.
tovella_add_test(agent_exchange_test LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AgentExchangeTest.cpp
    LIBS tovella_agent)
