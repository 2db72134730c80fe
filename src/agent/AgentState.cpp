/*
 * Builds the two states that carry data, a proposal or an error message, and compares states by
 * kind first, then only by the data that kind uses.
 */
#include "AgentState.h"

namespace tovella {

AgentState AgentState::proposing(ActionProposal proposal)
{
    AgentState state(Kind::proposing);
    state.m_proposal = std::move(proposal);
    return state;
}

AgentState AgentState::error(QString message)
{
    AgentState state(Kind::error);
    state.m_message = std::move(message);
    return state;
}

bool AgentState::operator==(const AgentState &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::proposing:
        return m_proposal == other.m_proposal;
    case Kind::error:
        return m_message == other.m_message;
    default:
        // The other kinds carry no data.
        return true;
    }
}

} // namespace tovella
