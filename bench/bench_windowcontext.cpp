// The window-context walk over a window of about 5,000 elements: sections of
// rows holding labels, fields, buttons, images, links, cells and a password
// field, the way a large form or mail view looks. Target: under 50 ms a walk,
// the accessibility calls of a real desktop aside. In the same run, a plain
// recursive walk of the same tree reads the same attributes and joins the
// texts; ratio_to_reference is our time over its.

#include "app/SelectionMonitor.h"

#include "FakeAccessibility.h"

#include <QElapsedTimer>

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

// The reference: every element's role, title, description and value, depth first.
void plainWalk(const AXElementRef &element, QString &out)
{
    for (const QString *name :
        {&AXAttribute::role, &AXAttribute::title, &AXAttribute::description, &AXAttribute::value})
        if (const auto text = element->attribute(*name).string(); text && !text->isEmpty()) {
            out += *text;
            out += u'\n';
        }
    if (const auto children = element->attribute(AXAttribute::children).elements())
        for (const AXElementRef &child : *children)
            plainWalk(child, out);
}

void BM_WindowContext(benchmark::State &state)
{
    FakeAccessibility accessibility;
    const FakeElementRef window = buildWindow(int(state.range(0)), 20);
    accessibility.focus(window, nullptr);
    SelectionMonitor monitor(accessibility);
    qsizetype length = 0;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString plain;
        plainWalk(window, plain);
        benchmark::DoNotOptimize(plain.size());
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
    state.counters["ratio_to_reference"] = ours / reference;
}

} // namespace

// 25 sections of 20 rows: 5,026 elements.
BENCHMARK(BM_WindowContext)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
