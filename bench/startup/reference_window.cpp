// The reference for the start-up figures: the smallest Qt Quick Controls
// Material window with one label, started and timed as bench_startup times
// the launcher (process creation to the first swapped frame); under callgrind
// counted up to that frame.
#include "ProcessClock.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <cstdio>

using corvane::bench::msSinceProcessStart;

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
            CALLGRIND_TOGGLE_COLLECT;
            std::printf("first frame: %.0f ms after process start\n", msSinceProcessStart());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
    return app.exec();
}
