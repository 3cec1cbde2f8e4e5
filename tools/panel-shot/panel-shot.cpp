// panel-shot OUT.png [WIDTHxHEIGHT] [--connect HOST] [--port P] [--user U] [--token T]
//                    [--drawer] [--settle MS]
// Starts the launcher's window with the shipped configuration, authenticates
// at HOST (a device or corvane-device-sim on its broker), optionally opens the
// device panel's drawer, waits for it to settle and saves a grab of the window.
#include "MyApp.h"
#include "Startup.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Needed for the statically linked QML module to be found when the launcher loads its window.
Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: panel-shot OUT.png [WIDTHxHEIGHT] [--connect HOST] [--port P] "
                             "[--user U] [--token T] [--drawer] [--settle MS]\n");
        return 2;
    }
    const QString out = args[1];
    QSize size(1280, 800);
    int settle = 4000;
    QString host, user = QStringLiteral("operator"), token = QStringLiteral("token");
    bool drawer = false;
    int port = 0;
    for (int i = 2; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--settle") && hasValue)
            settle = args[++i].toInt();
        else if (args[i] == QLatin1String("--connect") && hasValue)
            host = args[++i];
        else if (args[i] == QLatin1String("--port") && hasValue)
            port = args[++i].toInt();
        else if (args[i] == QLatin1String("--user") && hasValue)
            user = args[++i];
        else if (args[i] == QLatin1String("--token") && hasValue)
            token = args[++i];
        else if (args[i] == QLatin1String("--drawer"))
            drawer = true;
        else if (args[i].contains(QLatin1Char('x'))) {
            // Reached only by arguments that match no flag: "1024x600" splits into 1024 and 600.
            const auto parts = args[i].split(QLatin1Char('x'));
            size = QSize(parts[0].toInt(), parts[1].toInt());
        }
    }

    // Declared after the application object, so it is destroyed before it.
    Launcher launcher;
    // A nonzero result is the failure code and becomes the exit status of this tool.
    if (const int failed = startLauncher(launcher))
        return failed;
    launcher.root->setExitHandler([](int) {});
    // Zero means no port was given, and the service keeps its own. The port is set before
    // authentication below, so that it is in place when the host is first used.
    if (port != 0)
        launcher.root->containerProvider()->containerService().setBrokerPort(port);
    QQuickWindow *window = launcher.window;
    window->resize(size);
    window->show();
    if (!host.isEmpty())
        launcher.root->containerProvider()->device().authentication(user, token, host);
    if (drawer) {
        // Opens the drawer halfway through the settling time: with the default 4000 ms, at 2000
        // ms, which leaves the other half for it to finish moving before the grab.
        QTimer::singleShot(settle / 2, &app, [window] {
            // The item is found by its object name and the method is called by name, so renaming
            // either in the QML has to be matched here. Without the item the shot is taken with no
            // drawer.
            if (QQuickItem *sideNav = window->findChild<QQuickItem *>(QStringLiteral("sideNav")))
                QMetaObject::invokeMethod(sideNav, "openDrawer");
        });
    }
    // Capturing by reference is sound because `exec` keeps this frame alive until the timer ends
    // the loop. The exit status tells a script whether the image was written: 0 if saved, 1 if
    // not.
    QTimer::singleShot(settle, &app, [&] {
        const bool ok = window->grabWindow().save(out);
        std::fprintf(stderr, ok ? "saved %s\n" : "could not save %s\n", qPrintable(out));
        QCoreApplication::exit(ok ? 0 : 1);
    });
    return app.exec();
}
