// qml-shot OUT.png [WIDTHxHEIGHT] [--settle MS] [--qml FILE.qml]
// Starts the launcher's window (or FILE.qml) with the shipped configuration,
// waits for it to settle, and saves a grab of the window.
#include "MyApp.h"
#include "home/ContainerImageProvider.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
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
        std::fprintf(stderr, "usage: qml-shot OUT.png [WIDTHxHEIGHT] [--settle MS] [--qml FILE.qml]\n");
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

    setAppConfig(loadConfigFile(Assets::path(QStringLiteral("assets/config.yaml"))));
    registerIconFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    MyApp root;
    root.setExitHandler([](int) {});
    setQmlApp(&root);
    setQmlStore(root.containerProvider());
    registerQmlSingletons();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("container"), new ContainerImageProvider(root.containerProvider()));
    engine.load(qml);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    window->resize(size);
    window->show();
    QTimer::singleShot(settle, &app, [&] {
        const bool ok = window->grabWindow().save(out);
        std::fprintf(stderr, ok ? "saved %s\n" : "could not save %s\n", qPrintable(out));
        QCoreApplication::exit(ok ? 0 : 1);
    });
    return app.exec();
}
