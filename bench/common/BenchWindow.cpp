/*
 * Brings up the launcher's QML window over a catalogue written to a temporary file, and supplies
 * the waits that benchmarks drive it with. start() writes the file and points the configuration at
 * it, builds the app that holds the store, then the engine that shows it, and runs events until
 * loading ends. The waits also run events on the calling thread. waitForFrame and waitUntil give
 * up silently at their limit, so a caller that must know the outcome checks the state itself.
 */
#include "BenchWindow.h"

#include "Singletons.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>

namespace corvane::bench {

BenchWindow::BenchWindow() = default;
BenchWindow::~BenchWindow()
{
    // The window goes before the store it shows.
    engine.reset();
    app.reset();
}

bool BenchWindow::start(const QByteArray &catalogue, bool local)
{
    Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
    const QString path = dir.filePath(QStringLiteral("catalogue.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(catalogue) != catalogue.size())
        return false;
    // Closing flushes QFile's buffer; otherwise the store could read a cut-off catalogue.
    file.close();
    Configmodel config = loadConfigFile(Assets::path(QStringLiteral("assets/config.yaml")));
    config.dataUrl = path;
    if (local)
        config.isLocal = true; // no update check
    setAppConfig(config);

    registerIconFonts();
    app = std::make_unique<MyApp>();
    app->setExitHandler([](int) {});
    engine = std::make_unique<QQmlApplicationEngine>();
    provideSingletons(*engine, app->containerProvider(), app.get());
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine takes ownership of the provider, which has to be registered before load() creates
    // items that ask for its images.
    engine->addImageProvider(QStringLiteral("container"),
                             new ContainerImageProvider(app->containerProvider()));
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Corvane/screens/MyApp.qml")));
    // value(0) gives null for an empty list, so a failed load ends in the check below.
    window = qobject_cast<QQuickWindow *>(engine->rootObjects().value(0));
    if (!window)
        return false;
    window->resize(1280, 800);
    window->show();
    ContainerProvider *store = app->containerProvider();
    QElapsedTimer loading;
    loading.start();
    while (store->catalogue().isLoading() && loading.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !store->catalogue().isLoading();
}

void waitForFrame(QQuickWindow *window)
{
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // Requested after the connection is made; an unchanged window would otherwise draw nothing and
    // the wait would last its full 5 s.
    window->update();
    loop.exec();
}

void waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void timeUnchangedFrames(benchmark::State &state, QQuickWindow *window)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        waitForFrame(window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace corvane::bench
