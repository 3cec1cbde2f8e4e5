// One "/corvane/_errors" message with many different texts through the store's
// own handler: the de-duplication and the bar's hand-over must stay linear.
// The payload stays under the lists' size limit, so all of it is handled.
#include "providers/ContainerProvider.h"
#include "utils/Limits.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

QString errorsPayload(int count)
{
    QString payload = QStringLiteral("[");
    payload.reserve(count * 9 + 2);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            payload += QLatin1Char(',');
        // Every tenth text repeats an earlier one.
        const int n = i % 10 == 9 ? i / 2 : i;
        payload += QStringLiteral("\"e%1\"").arg(n, 5, 10, QLatin1Char('0'));
    }
    payload += QLatin1Char(']');
    return payload;
}

void BM_ErrorsMessage(benchmark::State &state)
{
    ContainerProvider store;
    store.notices().noticeHostReady();
    const QString payload = errorsPayload(int(state.range(0)));
    if (payload.size() > limits::deviceListOrMap) {
        state.SkipWithError("payload over the size limit");
        return;
    }
    qsizetype shown = 0;
    QObject::connect(&store.notices(), &Notices::errorsToShow,
                     [&shown](const QStringList &lines) { shown = lines.size(); });
    for (auto _ : state)
        store.device().onMessage(QStringLiteral("/corvane/_errors"), payload);
    state.counters["payload_bytes"] = double(payload.size());
    state.counters["lines"] = double(shown);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ErrorsMessage)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
