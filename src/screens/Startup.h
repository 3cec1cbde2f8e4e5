#pragma once

#include <QUrl>

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

namespace corvane {

class MyApp;

// Everything that lives from start-up to exit, in destruction-safe order.
struct Launcher
{
    Launcher();
    ~Launcher();

    std::unique_ptr<MyApp> root;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
};

// Reads assets/config.yaml into appConfig, creates the root and loads `qml` (the
// launcher's window by default). Returns 0, or the exit code after printing one
// line that says what is wrong. Needs a QGuiApplication.
int startLauncher(Launcher &launcher, const QUrl &qml = {});

} // namespace corvane
