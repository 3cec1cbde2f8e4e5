// qml-shot OUT.png [WIDTHxHEIGHT] [--settle MS] [--qml FILE.qml]
// Starts the launcher's window (or FILE.qml) with the shipped configuration,
// waits for it to settle, and saves a grab of the window.
#include "MyApp.h"
#include "Startup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: qml-shot OUT.png [WIDTHxHEIGHT] [--settle MS] [--qml FILE.qml]\n");
        return 2;
    }
    const QString out = args[1];
    QSize size(1280, 800);
    int settle = 1500;
    QUrl qml(QStringLiteral("qrc:/qt/qml/Corvane/screens/MyApp.qml"));
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--settle") && i + 1 < args.size())
            settle = args[++i].toInt();
        else if (args[i] == QLatin1String("--qml") && i + 1 < args.size())
            qml = QUrl::fromLocalFile(args[++i]);
        else if (args[i].contains(QLatin1Char('x'))) {
            const auto parts = args[i].split(QLatin1Char('x'));
            size = QSize(parts[0].toInt(), parts[1].toInt());
        }
    }

    Launcher launcher;
    if (const int failed = startLauncher(launcher, qml))
        return failed;
    launcher.root->setExitHandler([](int) {}); // a screenshot run never quits on idle
    QQuickWindow *window = launcher.window;
    window->resize(size);
    window->show();
    QTimer::singleShot(settle, &app, [&] {
        const bool ok = window->grabWindow().save(out);
        std::fprintf(stderr, ok ? "saved %s\n" : "could not save %s\n", qPrintable(out));
        QCoreApplication::exit(ok ? 0 : 1);
    });
    return app.exec();
}
