#include "Startup.h"

#include "MyApp.h"
#include "Singletons.h"
#include "WindowSetup.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

namespace corvane {

Launcher::Launcher() = default;
Launcher::~Launcher()
{
    // The window goes before the store it shows.
    engine.reset();
    root.reset();
}

int startLauncher(Launcher &launcher, const QUrl &qml)
{
    // The configuration is part of the delivered application: without a sound
    // one there is nothing sensible to start.
    const QString configPath = Assets::path(QStringLiteral("assets/config.yaml"));
    try {
        setAppConfig(loadConfigFile(configPath));
    } catch (const ConfigError &error) {
        const QString where =
            error.key.isEmpty() ? QString() : QStringLiteral(": key '%1'").arg(error.key);
        std::fprintf(stderr, "Corvane Launcher cannot start: %s%s: expected %s\n",
                     qPrintable(configPath), qPrintable(where), qPrintable(error.expected));
        return 2;
    }

    registerIconFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    launcher.root = std::make_unique<MyApp>();
    setQmlApp(launcher.root.get());
    setQmlStore(launcher.root->containerProvider());

    launcher.engine = std::make_unique<QQmlApplicationEngine>();
    launcher.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Entry pictures are decoded once, here, and served to every view.
    launcher.engine->addImageProvider(
        QStringLiteral("container"),
        new ContainerImageProvider(launcher.root->containerProvider()));
    launcher.engine->load(
        qml.isEmpty() ? QUrl(QStringLiteral("qrc:/qt/qml/Corvane/screens/MyApp.qml")) : qml);
    if (launcher.engine->rootObjects().isEmpty()) {
        std::fprintf(stderr, "Corvane Launcher cannot start: the window failed to load\n");
        return 1;
    }
    launcher.window = qobject_cast<QQuickWindow *>(launcher.engine->rootObjects().constFirst());
    if (!launcher.window) {
        std::fprintf(stderr, "Corvane Launcher cannot start: the root is not a window\n");
        return 1;
    }
    configureWindows(launcher.window, appConfig());
    return 0;
}

} // namespace corvane
