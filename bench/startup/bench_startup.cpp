// Cold start to first frame: starts the launcher exactly as main does and, when
// the window has swapped its first frame, prints the time since the process
// was created (kernel start time, so loading the libraries counts too) and exits.
#include "MyApp.h"
#include "Startup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

namespace {
// Milliseconds since this process was created.
double msSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // Field 22 (starttime, clock ticks since boot) comes after the ")" that ends the command name.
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
    corvane::Launcher launcher;
    if (const int failed = corvane::startLauncher(launcher))
        return failed;
    launcher.root->setExitHandler([](int) {});
    QObject::connect(
        launcher.window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::printf("first frame: %.0f ms after process start\n", msSinceProcessStart());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
    return app.exec();
}
