#include "MyApp.h"
#include "home/ContainerImageProvider.h"
#include "Singletons.h"
#include "WindowSetup.h"
#include "models/ConfigModel.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Corvane Launcher"));
    QGuiApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION_TEXT));

    // The configuration is part of the delivered application: without a sound
    // one there is nothing sensible to start.
    const QString configPath = Assets::path(QStringLiteral("assets/config.yaml"));
    try {
        setAppConfig(loadConfigFile(configPath));
    } catch (const ConfigError &error) {
        const QString where = error.key.isEmpty() ? QString() : QStringLiteral(": key '%1'").arg(error.key);
        std::fprintf(stderr, "Corvane Launcher cannot start: %s%s: expected %s\n",
                     qPrintable(configPath), qPrintable(where), qPrintable(error.expected));
        return 2;
    }

    registerIconFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    MyApp root;
    setQmlApp(&root);
    setQmlStore(root.containerProvider());
    registerQmlSingletons();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("container"), new ContainerImageProvider(root.containerProvider()));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Corvane/screens/MyApp.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()))
        configureWindows(window, appConfig());
    return app.exec();
}
