// The status pass over catalogues of growing size: its time should grow with
// the catalogue, not with its square (device lists grow with it here too).
#include "CartFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace corvane;

namespace {

void setUp(ContainerProvider &store, int size)
{
    QList<EntryDef> defs;
    QStringList installed, processing;
    for (int i = 0; i < size; ++i) {
        const QString name = QStringLiteral("container-%1").arg(i);
        EntryDef def{.name = name};
        def.caps = {QStringLiteral("gpu"), QStringLiteral("Camera")};
        for (int k = 1; k <= 3; ++k)
            def.conflicts << QStringLiteral("container-%1").arg((i * 7 + k * 13) % size);
        defs << def;
        if (i % 10 == 0)
            installed << name;
        if (i % 25 == 0)
            processing << name;
    }
    CartTestAccess::setCatalogue(store, defs);
    CartTestAccess::setInstalled(store, installed);
    CartTestAccess::setProcessing(store, processing);
    CartTestAccess::setCapabilities(
        store, {QStringLiteral("GPU"), QStringLiteral("camera"), QStringLiteral("display")});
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

// Both sizes measured in turns, so a busy machine slows both alike; the
// fastest pass of each size gives the ratio.
void BM_StatusPassDoublingRatio(benchmark::State &state)
{
    ContainerProvider small, large;
    setUp(small, 2000);
    setUp(large, 4000);
    using Clock = std::chrono::steady_clock;
    auto best = [](ContainerProvider &store, Clock::duration &min) {
        const auto start = Clock::now();
        store.updateContainerStatus();
        min = std::min(min, Clock::now() - start);
    };
    Clock::duration minSmall = Clock::duration::max(), minLarge = Clock::duration::max();
    for (auto _ : state) {
        best(small, minSmall);
        best(large, minLarge);
    }
    const auto us = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    state.counters["min2000us"] = us(minSmall);
    state.counters["min4000us"] = us(minLarge);
    state.counters["ratio"] = us(minLarge) / us(minSmall);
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
    ->ComputeStatistics("min",
                        [](const std::vector<double> &v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_StatusPassDoublingRatio)->Iterations(300)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
