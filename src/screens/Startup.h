#pragma once

#include <QUrl>

#include <memory>
#include <optional>

class QQmlEngine;
class QQuickWindow;

namespace corvane {

class MyApp;

// Everything that lives from start-up to exit, in destruction-safe order.
struct Launcher
{
    Launcher();
    ~Launcher();

    std::unique_ptr<MyApp> root;
    std::unique_ptr<QQmlEngine> engine;
    QQuickWindow *window = nullptr; // made from the engine's component, owned here
};

// The whole process allocates from one malloc arena; called first in main,
// before any thread exists. With an arena per thread, about 1.5 MB more of
// freed memory stayed resident once the grid had been scrolled; one arena
// costs 2 to 4 % of the start-up time.
void useOneMallocArena();

// --version and --help, the launcher's only options. Runs before the
// QGuiApplication exists, so both work without a display. Returns the exit code
// when there is nothing to start (an answer, or an argument it does not know).
std::optional<int> handleCommandLine(int argc, char *argv[]);

// Reads the launch configuration (launchConfigPath()) into appConfig, creates the
// root and loads `qml` (the launcher's window by default). Returns 0, or the exit
// code after printing one line that says what is wrong. Needs a QGuiApplication.
int startLauncher(Launcher &launcher, const QUrl &qml = {});

} // namespace corvane
