// One device message to the next frame of the launcher's window with the
// device panel open, 2,000 catalogue entries and 50 installed containers.
// Run offscreen in a private network namespace:
//   unshare -n -- env QT_QPA_PLATFORM=offscreen build/dev/bin/bench_device_panel
#include "BenchWindow.h"
#include "PanelCatalogue.h"
#include "providers/ContainerProvider.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace corvane::bench;

namespace {

struct Fixture : BenchWindow
{
    QStringList installed;
};
Fixture *g_fixture = nullptr;

// A running list that differs from the last one in one container: one row changes.
void BM_RunningMessageToFrame(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    ContainerProvider *store = f.app->containerProvider();
    int turn = 0;
    for (auto _ : state) {
        const QStringList running = f.installed.mid(turn % installedCount, 10);
        QElapsedTimer clock;
        clock.start();
        store->device().onMessage(QStringLiteral("/corvane/_running"), textArray(running));
        waitForFrame(f.window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        ++turn;
    }
}
BENCHMARK(BM_RunningMessageToFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// An installed list of 50 names that differs from the last one in its order and
// one name: the panel's rows and the catalogue's statuses both change.
void BM_InstalledMessageToFrame(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    ContainerProvider *store = f.app->containerProvider();
    int turn = 0;
    for (auto _ : state) {
        QStringList installed = f.installed;
        installed.move(0, installedCount - 1);
        if (turn % 2)
            installed.replace(0, entryName(1999));
        QElapsedTimer clock;
        clock.start();
        store->device().onMessage(QStringLiteral("/corvane/_installed"), textArray(installed));
        waitForFrame(f.window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        ++turn;
    }
}
BENCHMARK(BM_InstalledMessageToFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The same message without the frame: the store's handling, the status pass over
// the catalogue and the bindings and row updates it sets off.
void BM_RunningMessageHandling(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    ContainerProvider *store = f.app->containerProvider();
    int turn = 0;
    for (auto _ : state) {
        const QStringList running = f.installed.mid(turn % installedCount, 10);
        QElapsedTimer clock;
        clock.start();
        store->device().onMessage(QStringLiteral("/corvane/_running"), textArray(running));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        waitForFrame(f.window);
        ++turn;
    }
}
BENCHMARK(BM_RunningMessageHandling)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// A message that changes nothing the panel shows (a repeated version): the
// notification alone, with the panel's redraw steps, and the frame.
void BM_UnchangedMessageToFrame(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    ContainerProvider *store = f.app->containerProvider();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        store->device().onMessage(QStringLiteral("/corvane/_version"),
                                  QStringLiteral("3.0.0-bench"));
        waitForFrame(f.window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_UnchangedMessageToFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// For reference: one frame of the unchanged window.
void BM_FrameOnly(benchmark::State &state)
{
    timeUnchangedFrames(state, g_fixture->window);
}
BENCHMARK(BM_FrameOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication qapp(argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    if (!fixture.start(catalogue(), false))
        return 1;
    ContainerProvider *store = fixture.app->containerProvider();
    if (int(store->catalogue().containers().size()) != catalogueSize)
        return 1;

    // A connected device with 50 installed containers (half of them in the catalogue).
    for (int i = 0; i < installedCount; ++i)
        fixture.installed.append(i % 2 ? entryName(i * 37) : QStringLiteral("local-%1").arg(i));
    store->device().onConnectionStatusChanged(true);
    store->device().onMessage("/corvane/_arch", "arm64");
    store->device().onMessage("/corvane/_ip", R"({"eth0":"192.168.1.5","wlan0":"10.0.0.2"})");
    store->device().onMessage("/corvane/_screens_available", R"(["HDMI-1","DSI-1"])");
    store->device().onMessage("/corvane/_replication_enabled", "true");
    store->device().onMessage("/corvane/_installed", textArray(fixture.installed));
    auto *list = fixture.window->findChild<QQuickItem *>(QStringLiteral("installedList"));
    waitForFrame(fixture.window);
    if (!list || list->property("count").toInt() != installedCount)
        return 1;
    std::fprintf(stderr, "panel lists %d installed containers, catalogue %d entries\n",
                 list->property("count").toInt(), int(store->catalogue().containers().size()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
