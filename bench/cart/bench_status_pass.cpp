// The status pass over catalogues of growing size: its time should grow with
// the catalogue, not with its square (device lists grow with it here too).
#include "BenchStats.h"
#include "CartFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

using namespace corvane;
using corvane::bench::median;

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
    CartWorld::setCatalogue(store, defs);
    CartWorld::setInstalled(store, installed);
    CartWorld::setProcessing(store, processing);
    CartWorld::setCapabilities(
        store, {QStringLiteral("GPU"), QStringLiteral("camera"), QStringLiteral("display")});
    CartWorld::setDeviceArch(store, QStringLiteral("x86"));
    for (int i = 0; i < size; i += 5)
        CartWorld::entry(store, i).inCart = true;
    // Put in the cart behind the store's back: a pass over every entry takes them in.
    store.cart().updateContainerStatus();
}

void BM_StatusPass(benchmark::State &state)
{
    ContainerProvider store;
    setUp(store, int(state.range(0)));
    for (auto _ : state)
        store.cart().updateContainerStatus();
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
        store.cart().updateContainerStatus();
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

namespace {

// bench/run.sh: an "_installed" message of 50 names, from the device to the
// store's notification, into catalogues of 2,000 and 4,000 entries in turns.
// The names alternate between two sets, so every message changes 100 entries.
int interleaved(int rounds)
{
    struct Sized
    {
        ContainerProvider store;
        QString payloads[2];
        std::vector<double> times;
        qint64 rowsSignalled = 0;
        int messages = 0;
    };
    Sized sizes[2];
    const int counts[2] = {2000, 4000};
    for (int s = 0; s < 2; ++s) {
        setUp(sizes[s].store, counts[s]);
        for (int p = 0; p < 2; ++p) {
            QStringList names;
            for (int k = 0; k < 50; ++k)
                names << QStringLiteral("\"container-%1\"").arg(k * 7 + p * 3 + 1);
            sizes[s].payloads[p] =
                QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        Sized *sized = &sizes[s];
        // Every entry is a row of the whole list (the displayed one follows the filters).
        QObject::connect(sized->store.catalogue().containersModel(),
                         &QAbstractItemModel::dataChanged,
                         [sized](const QModelIndex &from, const QModelIndex &to) {
                             sized->rowsSignalled += to.row() - from.row() + 1;
                         });
    }
    const QString topic = QStringLiteral("/corvane/_installed");
    double unchanged = 0;
    for (int r = 0; r < rounds; ++r) {
        for (Sized &sized : sizes) {
            const auto start = std::chrono::steady_clock::now();
            sized.store.device().onMessage(topic, sized.payloads[r % 2]);
            sized.times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            if (r > 0)
                ++sized.messages;
            else
                sized.rowsSignalled = 0; // the first message replaces the fixture's list
        }
    }
    // The same value again: nothing to signal.
    const qint64 before = sizes[0].rowsSignalled;
    const auto start = std::chrono::steady_clock::now();
    sizes[0].store.device().onMessage(topic, sizes[0].payloads[(rounds - 1) % 2]);
    unchanged =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("message_2000_ms %.4f\nmessage_4000_ms %.4f\nrows_per_message %.1f\n"
                "rows_unchanged_message %lld\nunchanged_message_ms %.4f\n",
                median(sizes[0].times), median(sizes[1].times),
                sizes[0].messages ? double(before) / sizes[0].messages : 0.0,
                static_cast<long long>(sizes[0].rowsSignalled - before), unchanged);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--interleaved") == 0)
        return interleaved(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
