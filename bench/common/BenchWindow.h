#pragma once
// The launcher's window as the window benchmarks drive it: wired as main wires
// it, over a catalogue read from a local file, at 1280 × 800. Set
// QSG_RENDER_LOOP=basic before the QGuiApplication, so that frames come on
// the GUI thread.

#include "MyApp.h"

#include <QByteArray>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QQuickWindow;

namespace benchmark {
class State;
} // namespace benchmark

namespace corvane::bench {

struct BenchWindow
{
    BenchWindow();
    ~BenchWindow();

    // Shows the window over `catalogue` (a catalogue document) and waits until
    // the store has read it; `local` leaves out the update check. False when
    // the window did not come up or the catalogue is still loading.
    bool start(const QByteArray &catalogue, bool local);

    QTemporaryDir dir;
    std::unique_ptr<MyApp> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
};

// Runs events until `window` has drawn a frame (it asks for one), at most 5 s.
void waitForFrame(QQuickWindow *window);
// Runs events until `done`, at most `timeoutMs`.
void waitUntil(const std::function<bool()> &done, int timeoutMs = 10000);
// For reference: one frame of the unchanged window per iteration (manual time).
void timeUnchangedFrames(benchmark::State &state, QQuickWindow *window);

} // namespace corvane::bench
