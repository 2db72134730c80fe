// The window-context walk over a window of about 5,000 elements: sections of
// rows holding labels, fields, buttons, images, links, cells and a password
// field, the way a large form or mail view looks. Target: under 50 ms a walk,
// the accessibility calls of a real desktop aside. In the same run, a plain
// recursive walk of the same tree reads the same attributes, joins the texts
// until they pass the 10,000-character cap and cuts them there;
// ratio_to_reference is our time over its.

#include "app/SelectionMonitor.h"

#include "FakeAccessibility.h"

#include <QElapsedTimer>
#include <QTextBoundaryFinder>

#include <benchmark/benchmark.h>

using namespace tovella;
using tovella::test::FakeAccessibility;
using tovella::test::FakeElement;
using tovella::test::FakeElementRef;

namespace {

int nodes = 0;

FakeElementRef node(const QString &role, const QString &value = QString())
{
    ++nodes;
    auto element = FakeElement::make(role);
    element->setRecordsReads(false);
    if (!value.isNull())
        element->set(AXAttribute::value, value);
    return element;
}

FakeElementRef buildWindow(int sections, int rows)
{
    nodes = 0;
    auto window = node(AXRole::window);
    window->set(AXAttribute::title, QStringLiteral("Orders"));
    for (int s = 0; s < sections; ++s) {
        auto section = node(AXRole::group);
        section->set(AXAttribute::title, QStringLiteral("Section %1").arg(s));
        section->set(AXAttribute::description, QStringLiteral("Orders placed in week %1").arg(s));
        for (int r = 0; r < rows; ++r) {
            auto button = node(AXRole::button);
            button->append(node(AXRole::staticText, QStringLiteral("Open")));
            auto row = node(AXRole::group);
            row->setChildren({
                node(AXRole::staticText, QStringLiteral("  Customer %1-%2  ").arg(s).arg(r)),
                node(AXRole::textField,
                    QStringLiteral("Delivery note for order %1, leave at the door").arg(r)),
                node(AXRole::textArea,
                    QStringLiteral("Caf\u00e9 cr\u00e8me \U0001F44D\U0001F3FD, two sugars\n")),
                button,
                node(AXRole::image),
                node(AXRole::link, QStringLiteral("https://example.com/orders/%1").arg(r)),
                node(AXRole::cell, QStringLiteral("%1.50").arg(r)),
                node(AXRole::secureTextField, QStringLiteral("secret")),
            });
            section->append(row);
        }
        window->append(section);
    }
    return window;
}

// The reference, written plainly: every element down to the depth limit has
// its role and children read, text roles their value (trimmed, two characters
// or more), groups their title and description; a password field and all
// below it are skipped. Texts are joined until they pass the cap, then cut to
// it; the walk itself goes on, reading as before.
class PlainWalk
{
public:
    QString text() const { return m_characters > SelectionMonitor::maxCharacters ? left(m_text) : m_text; }

    void walk(const AXElementRef &element, int depth = 0)
    {
        if (depth >= SelectionMonitor::maxDepth)
            return;
        const QString role = element->attribute(AXAttribute::role).string().value_or(QString());
        if (role == AXRole::secureTextField)
            return;
        if (role == AXRole::staticText || role == AXRole::textArea || role == AXRole::textField
            || role == AXRole::heading || role == AXRole::link || role == AXRole::cell) {
            if (const auto value = element->attribute(AXAttribute::value).string(); value && full())
                add(value->trimmed(), SelectionMonitor::minValueCharacters);
        } else if (role == AXRole::group || role == AXRole::webArea) {
            for (const QString *name : {&AXAttribute::title, &AXAttribute::description})
                if (const auto label = element->attribute(*name).string(); label && full())
                    add(*label, 1);
        }
        if (const auto children = element->attribute(AXAttribute::children).elements())
            for (const AXElementRef &child : *children)
                walk(child, depth + 1);
    }

private:
    bool full() const { return m_characters <= SelectionMonitor::maxCharacters; }

    void add(const QString &part, qsizetype fewest)
    {
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, part);
        qsizetype count = 0;
        while (clusters.toNextBoundary() > 0)
            ++count;
        if (count < fewest)
            return;
        if (!m_text.isEmpty()) {
            m_text += u'\n';
            ++m_characters;
        }
        m_text += part;
        m_characters += count;
    }

    static QString left(const QString &text)
    {
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype i = 0; i < SelectionMonitor::maxCharacters; ++i)
            clusters.toNextBoundary();
        return text.left(clusters.position());
    }

    QString m_text;
    qsizetype m_characters = 0;
};

void BM_WindowContext(benchmark::State &state)
{
    FakeAccessibility accessibility;
    const FakeElementRef window = buildWindow(int(state.range(0)), 20);
    accessibility.focus(window, nullptr);
    SelectionMonitor monitor(accessibility);
    qsizetype length = 0;
    qsizetype plainLength = 0;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PlainWalk plain;
        plain.walk(window);
        plainLength = plain.text().size();
        benchmark::DoNotOptimize(plainLength);
        reference += double(timer.nsecsElapsed());
        timer.restart();
        const auto context = monitor.captureWindowContext();
        length = context ? context->size() : 0;
        benchmark::DoNotOptimize(length);
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["elements"] = double(nodes);
    state.counters["characters"] = double(length);
    state.counters["reference_characters"] = double(plainLength);
    state.counters["ratio_to_reference"] = ours / reference;
}

} // namespace

// 25 sections of 20 rows: 5,026 elements.
BENCHMARK(BM_WindowContext)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
