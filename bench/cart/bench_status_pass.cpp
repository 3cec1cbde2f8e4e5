// The status pass over catalogues of growing size: its time should grow with
// the catalogue, not with its square (device lists grow with it here too).
#include "CartFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace corvane;

namespace {

void setUp(ContainerProvider &store, int size)
{
    QList<EntrySpec> specs;
    QStringList installed, processing;
    for (int i = 0; i < size; ++i) {
        const QString name = QStringLiteral("container-%1").arg(i);
        EntrySpec spec{.name = name};
        spec.caps = {QStringLiteral("gpu"), QStringLiteral("Camera")};
        for (int k = 1; k <= 3; ++k)
            spec.conflicts << QStringLiteral("container-%1").arg((i * 7 + k * 13) % size);
        specs << spec;
        if (i % 10 == 0)
            installed << name;
        if (i % 25 == 0)
            processing << name;
    }
    CartTestAccess::setCatalogue(store, specs);
    CartTestAccess::setInstalled(store, installed);
    CartTestAccess::setProcessing(store, processing);
    CartTestAccess::setCapabilities(store, {QStringLiteral("GPU"), QStringLiteral("camera"), QStringLiteral("display")});
    CartTestAccess::setDeviceArch(store, QStringLiteral("x86"));
    for (int i = 0; i < size; i += 5)
        CartTestAccess::entry(store, i).inCart = true;
}

void BM_StatusPass(benchmark::State &state)
{
    ContainerProvider store;
    setUp(store, int(state.range(0)));
    for (auto _ : state)
        store.updateContainerStatus();
    state.SetComplexityN(state.range(0));
}

} // namespace

// The machine is shared: the fastest repetition is the figure to compare.
BENCHMARK(BM_StatusPass)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
