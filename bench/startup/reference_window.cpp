// The reference for the start-up figures: the smallest Qt Quick Controls
// Material window with one label, started and timed as bench_startup times
// the launcher (process creation to the first swapped frame).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
double msSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    std::size_t pos = content.rfind(')') + 2;
    for (int field = 3; field < 22; ++field)
        pos = content.find(' ', pos) + 1;
    const double startTicks = std::stod(content.substr(pos));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 -
           startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    Label { anchors.centerIn: parent; text: "Corvane Launcher" }
}
)");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::printf("first frame: %.0f ms after process start\n", msSinceProcessStart());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
    return app.exec();
}
