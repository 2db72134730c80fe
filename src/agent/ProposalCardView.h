#pragma once

#include "AgentState.h"
#include "ui/WrappingLabel.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tovella {

class AgentConversation;
class GlassActionButton;

// The card that asks the user to confirm an action the agent wants to carry
// out: what it is, every argument it will be carried out with, and the
// confirm, "Edit" and "Cancel" buttons. Built anew for each proposal.
class ProposalCardView : public QWidget
{
    Q_OBJECT
public:
    ProposalCardView(const ActionProposal &proposal, AgentConversation *service, QWidget *parent = nullptr);

    static QString proposalTitle(const QString &action);
    static QString proposalIcon(const QString &action);
    static QString confirmLabel(const QString &action);

    // Confirm, "Edit", "Cancel".
    QList<GlassActionButton *> buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void proposalDetails(const ActionProposal &proposal, const QString &insertTarget, QVBoxLayout *layout);
    // keepWhole: how many characters of the value always show, but for the
    // shortenable stretch among them.
    void detailRow(QVBoxLayout *layout, const QString &label, const QString &value, qsizetype keepWhole = 0,
        TextStretch shortenable = {});
    void scrollingBlock(QVBoxLayout *layout, const QString &label, const QString &value, int minimumHeight,
        int idealHeight, int maximumHeight);
    void summary(QVBoxLayout *layout, const QString &text);

    QList<GlassActionButton *> m_buttons;
    QList<QLabel *> m_rowLabels;
};

} // namespace tovella
