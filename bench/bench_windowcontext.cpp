// The window-context walk over a window of about 5,000 elements: sections of
// rows holding labels, fields, buttons, images, links, cells and a password
// field, the way a large form or mail view looks. Target: under 50 ms a walk,
// the accessibility calls of a real desktop aside.

#include "app/SelectionMonitor.h"

#include "FakeAccessibility.h"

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

void BM_WindowContext(benchmark::State &state)
{
    FakeAccessibility accessibility;
    accessibility.focus(buildWindow(int(state.range(0)), 20), nullptr);
    SelectionMonitor monitor(accessibility);
    qsizetype length = 0;
    for (auto _ : state) {
        const auto context = monitor.captureWindowContext();
        length = context ? context->size() : 0;
        benchmark::DoNotOptimize(length);
    }
    state.counters["elements"] = double(nodes);
    state.counters["characters"] = double(length);
}

} // namespace

// 25 sections of 20 rows: 5,026 elements.
BENCHMARK(BM_WindowContext)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
