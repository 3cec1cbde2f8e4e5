// Memory of the launcher after its grid was scrolled from top to bottom once:
// prints the resident set size and the bytes of the catalogue's decoded
// pictures. bench/run.sh runs it with a large catalogue and an empty one.
//   bench_memory ASSET_ROOT   (assets/config.yaml there names the catalogue)
// For finding where the memory goes, after the measurement:
//   BENCH_MEMORY_SMAPS=FILE   copies /proc/self/smaps to FILE
//   BENCH_MEMORY_INFO=FILE    writes glibc's malloc_info (per arena) to FILE
//   BENCH_MEMORY_INFO_LOADED=FILE  the same once the catalogue is in, before scrolling
//   BENCH_MEMORY_HARD_EXIT=1  leaves without freeing anything, so that heaptrack
//                             reports everything still held as leaked
#include "MyApp.h"
#include "Startup.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

namespace {

long rssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

void settle(QQuickWindow *window, int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
}

// Images of the cards still on their way from the decoding thread.
int loadingImages(QQuickItem *item)
{
    int loading = 0;
    for (QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickImage") && child->property("status").toInt() == 2)
            ++loading;
        loading += loadingImages(child);
    }
    return loading;
}

} // namespace

int main(int argc, char *argv[])
{
    useOneMallocArena();
    QGuiApplication app(argc, argv);
    if (argc > 1)
        Assets::setRoot(QString::fromLocal8Bit(argv[1]));
    Launcher launcher;
    if (const int failed = startLauncher(launcher))
        return failed;
    launcher.root->setExitHandler([](int) {});
    ContainerProvider *store = launcher.root->containerProvider();
    QElapsedTimer waited;
    waited.start();
    while (store->catalogue().isLoading() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto *grid = launcher.window->findChild<QQuickItem *>(QStringLiteral("entryGrid"));
    if (!grid || store->catalogue().isLoading())
        return 1;
    settle(launcher.window, 200);
    malloc_trim(0);
    // Before any scrolling: the first screen only, for telling the parts apart.
    std::printf("rss_loaded_kb %ld\nheap_loaded_kb %zu\n", rssKb(), mallinfo2().uordblks / 1024);
    if (qEnvironmentVariableIsSet("BENCH_MEMORY_INFO_LOADED")) {
        FILE *f = std::fopen(qgetenv("BENCH_MEMORY_INFO_LOADED").constData(), "w");
        malloc_info(0, f);
        std::fclose(f);
    }

    // One page at a time from top to bottom, each page drawn with its pictures.
    const qreal page = grid->height();
    for (;;) {
        QElapsedTimer clock;
        clock.start();
        while (loadingImages(grid) > 0 && clock.elapsed() < 5000)
            settle(launcher.window, 10);
        settle(launcher.window, 20);
        const qreal bottom = grid->property("contentHeight").toReal() +
                             grid->property("originY").toReal() - grid->height();
        const qreal y = grid->property("contentY").toReal();
        if (y >= bottom - 1)
            break;
        grid->setProperty("contentY", std::min(bottom, y + page));
    }
    settle(launcher.window, 500);
    malloc_trim(0);
    const long rss = rssKb();

    qint64 pictures = 0;
    for (const auto &entry : store->catalogue().containers())
        pictures += entry->pictureBytes().size();
    std::printf("heap_kb %zu\n", mallinfo2().uordblks / 1024);
    std::printf("rss_kb %ld\npicture_bytes %lld\nentries %d\n", rss,
                static_cast<long long>(pictures), int(store->catalogue().containers().size()));
    if (qEnvironmentVariableIsSet("BENCH_MEMORY_SMAPS")) {
        std::ifstream in("/proc/self/smaps");
        std::ofstream out(qgetenv("BENCH_MEMORY_SMAPS").constData());
        out << in.rdbuf();
    }
    if (qEnvironmentVariableIsSet("BENCH_MEMORY_INFO")) {
        FILE *f = std::fopen(qgetenv("BENCH_MEMORY_INFO").constData(), "w");
        malloc_info(0, f);
        std::fclose(f);
    }
    if (qEnvironmentVariableIsSet("BENCH_MEMORY_HARD_EXIT"))
        _exit(0);
    return 0;
}
