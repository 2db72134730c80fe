#pragma once

#include <QString>

#include <optional>

namespace tovella {

// One thing the floating panel can do with the selected text, and how it
// becomes a request to the backend's streamed rewrite.
class FloatingPanelAction
{
public:
    enum class Kind {
        improve,
        rephrase,
        translate,
        fixGrammar,
        shorten,
        expand,
        summarize,
        prompt,
        professional,
        casual,
        simplify
    };

    // The request an action makes of a selection.
    struct Request
    {
        QString text;
        QString action;
        std::optional<QString> tone;
        std::optional<QString> language;
        bool operator==(const Request &) const = default;
    };

    FloatingPanelAction(Kind kind = Kind::improve)
        : m_kind(kind)
    { }
    static FloatingPanelAction translate(const QString &language);
    static FloatingPanelAction prompt(const QString &instruction);

    Kind kind() const { return m_kind; }
    // The language of translate, the instruction of prompt; empty otherwise.
    const QString &argument() const { return m_argument; }

    QString title() const;
    // The symbol name the views draw for it.
    QString icon() const;
    // Actions that run on the fast model unless the team brings its own keys.
    bool isFast() const;
    Request request(const QString &selectedText) const;

    bool operator==(const FloatingPanelAction &) const = default;

private:
    FloatingPanelAction(Kind kind, QString argument)
        : m_kind(kind)
        , m_argument(std::move(argument))
    { }

    Kind m_kind;
    QString m_argument;
};

size_t qHash(const FloatingPanelAction &action, size_t seed = 0);

} // namespace tovella
