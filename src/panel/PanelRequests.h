#pragma once

#include "ContextModeTab.h"
#include "FloatingPanelAction.h"
#include "model/AsyncStream.h"
#include "model/Models.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tovella {

class APIService;
class DefaultsStore;
class ModelService;

// The panels' requests to the backend: the floating panel's actions and the
// context panel's tabs, which share one answer (and so one generation), and
// the context panel's reply options, which have their own. Starting a request
// supersedes the one running in its slot: that one reports nothing more and
// its stream, with the transfer beneath it, is ended. Everything learnt is
// reported through signals; the controller keeps the state.
class PanelRequests : public QObject
{
    Q_OBJECT
public:
    // What the context panel's request is made of.
    struct ContextRequest
    {
        ContextModeTab tab = ContextModeTab::rewrite;
        QString input;
        std::optional<QString> suggestion;
        WritingTone tone = WritingTone::professional;
        // Sent only while enabled.
        QString context;
        bool contextEnabled = true;
        QString selectedModelId;
    };

    PanelRequests(APIService *api, ModelService *models, DefaultsStore *defaults, QObject *parent = nullptr);
    // Ends what still runs without reporting it.
    ~PanelRequests() override;

    // The remembered model, else the built-in one.
    QString rememberedModelId() const;

    // Runs an action on text with the chosen model (the remembered one when
    // none is chosen).
    void startAction(const FloatingPanelAction &action, const QString &text, const QString &selectedModelId);
    void startContext(const ContextRequest &request);
    // Asks for reply options for the captured context.
    void startSuggestions(const QString &context);

    // The running request, or reply-options fetch, reports nothing more.
    void supersede();
    void supersedeSuggestions();

Q_SIGNALS:
    // The fast model replaced the chosen one for this action.
    void modelChosen(const QString &model);
    // The answer of the action or context request: its chunks in order, then
    // one of its ends.
    void answerChunk(const QString &chunk);
    void answerFailed(const std::optional<QString> &message);
    void actionAnswered();
    void contextAnswered();
    void suggestionsReady(const QStringList &suggestions);
    void suggestionsFailed(const std::optional<QString> &message);

private:
    QCoro::Task<> runAction(quint64 generation, FloatingPanelAction action, QString text, QString model);
    QCoro::Task<> runContext(quint64 generation, ContextRequest request);
    QCoro::Task<> runSuggestions(quint64 generation, QString context);
    // Reports the chunks while the request is the newest; ends with the
    // stream's failure, or none.
    struct StreamEnd
    {
        std::exception_ptr failure;
    };
    QCoro::Task<StreamEnd> streamAnswer(RewriteStream stream, quint64 generation);
    bool isCurrent(quint64 generation) const { return m_generation == generation; }

    APIService *m_api;
    ModelService *m_models;
    DefaultsStore *m_defaults;
    // Checked by the running requests after every wait. Each slot has its
    // open stream, ended when the request is.
    quint64 m_generation = 0;
    quint64 m_suggestionsGeneration = 0;
    std::optional<RewriteStream> m_stream;
    std::optional<RewriteStream> m_suggestionsStream;
};

} // namespace tovella
