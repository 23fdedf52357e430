// The font picker filters the whole family list again on every keystroke; this measures one keystroke:
// the shipped list's filter alone, and the picker controller's search with its analytics event and
// property changes. The goal is well under 1 ms per keystroke.
#include "app/fonts/FontsScreenController.h"
#include "services/FontFamilyList.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

using namespace vellumo;

namespace {

const char *const typed[] = {"a", "zi", "zilla", "ABEL", "sans", "qqqxqqq", ""};

void filterList(benchmark::State &state)
{
    const FontFamilyList &list = FontFamilyList::bundled();
    const QString text = QString::fromLatin1(typed[state.range(0)]);
    qsizetype found = 0;
    for (auto _ : state) {
        found = list.matching(text).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(
        QStringLiteral("\"%1\" -> %2 of %3").arg(text).arg(found).arg(list.names().size()).toStdString());
}
BENCHMARK(filterList)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// A user typing "zilla slab" and deleting it again, one search per keystroke.
void typeAndDelete(benchmark::State &state)
{
    FontsScreenController controller(FontFamilyList::bundled(), nullptr);
    const QString word = QStringLiteral("zilla slab");
    QStringList steps;
    for (qsizetype i = 1; i <= word.size(); ++i)
        steps.append(word.left(i));
    for (qsizetype i = word.size() - 1; i >= 0; --i)
        steps.append(word.left(i));
    for (auto _ : state) {
        for (const QString &text : steps)
            controller.search(text);
    }
    state.SetItemsProcessed(state.iterations() * steps.size());
    state.SetLabel("per iteration: " + std::to_string(steps.size()) + " keystrokes");
}
BENCHMARK(typeAndDelete)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
