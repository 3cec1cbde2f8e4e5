// Cold start to first frame: starts the launcher exactly as main does and, when
// the window has swapped its first frame, prints the time since the process
// was created (kernel start time, so loading the libraries counts too) and exits.
// With `--grid` it waits instead for the first frame drawn after the catalogue
// reached the grid. An optional last argument is the asset bundle to use.
// `--trace` also prints the phases (launcher started, synchronisations, frames,
// catalogue in the store) to stderr, in milliseconds since process creation.
// `--save-catalogue DOCUMENT ADDRESS` only keeps DOCUMENT in the cache as the
// launcher does after downloading it from ADDRESS, for a start with a saved copy.
// Under callgrind every thread is counted up to that frame, not the exit after it.
#include "MyApp.h"
#include "ProcessClock.h"
#include "Startup.h"
#include "providers/ContainerProvider.h"
#include "services/CatalogueCache.h"
#include "utils/Assets.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using corvane::bench::msSinceProcessStart;

namespace {

int saveCatalogue(const char *documentPath, const char *address)
{
    QFile file(QString::fromLocal8Bit(documentPath));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray document = file.readAll();
    return corvane::CatalogueCache().save(
               QString::fromLocal8Bit(address), QDateTime::currentDateTimeUtc(),
               std::string_view(document.constData(), std::size_t(document.size())))
               ? 0
               : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--save-catalogue") == 0)
        return saveCatalogue(argv[2], argv[3]);
    static bool trace = false;
    const auto mark = [](const char *what) {
        if (trace)
            std::fprintf(stderr, "%7.1f ms  %s\n", msSinceProcessStart(), what);
    };
    for (int i = 1; i < argc; ++i)
        trace = trace || std::strcmp(argv[i], "--trace") == 0;
    corvane::useOneMallocArena();
    mark("main");
    QGuiApplication app(argc, argv);
    mark("application");
    bool grid = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grid") == 0)
            grid = true;
        else if (std::strcmp(argv[i], "--trace") == 0)
            continue;
        else
            corvane::Assets::setRoot(QString::fromLocal8Bit(argv[i]));
    }
    corvane::Launcher launcher;
    if (const int failed = corvane::startLauncher(launcher))
        return failed;
    mark("launcher started");
    launcher.root->setExitHandler([](int) {});
    if (trace) {
        QObject::connect(
            launcher.window, &QQuickWindow::beforeSynchronizing, launcher.window,
            [mark] { mark("synchronizing"); }, Qt::DirectConnection);
        QObject::connect(
            launcher.window, &QQuickWindow::beforeRendering, launcher.window,
            [mark] { mark("rendering"); }, Qt::DirectConnection);
        QObject::connect(
            launcher.window, &QQuickWindow::frameSwapped, launcher.window,
            [mark] { mark("frame swapped"); }, Qt::DirectConnection);
        QObject::connect(launcher.window, &QQuickWindow::afterAnimating, launcher.window,
                         [mark] { mark("animated (GUI thread)"); });
        QObject::connect(&launcher.root->containerProvider()->catalogue(),
                         &corvane::Catalogue::containersLoaded, &app,
                         [mark] { mark("catalogue in the store"); });
    }
    // Set on the GUI thread once the catalogue is in the store; a frame whose
    // scene was synchronised after that shows the grid.
    static std::atomic<bool> loaded{!grid};
    static std::atomic<bool> syncedLoaded{!grid};
    QObject::connect(&launcher.root->containerProvider()->catalogue(),
                     &corvane::Catalogue::containersLoaded, &app, [] { loaded = true; });
    QObject::connect(
        launcher.window, &QQuickWindow::beforeSynchronizing, launcher.window,
        [] {
            if (loaded)
                syncedLoaded = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        launcher.window, &QQuickWindow::frameSwapped, launcher.window,
        [] {
            // Frames may still come before the exit is taken: the first one counts.
            static bool printed = false;
            if (!syncedLoaded || std::exchange(printed, true))
                return;
            CALLGRIND_TOGGLE_COLLECT;
            std::printf("first frame: %.0f ms after process start\n", msSinceProcessStart());
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return app.exec();
}
