#include "Startup.h"

#include "MyApp.h"
#include "Singletons.h"
#include "WindowSetup.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "utils/DebugLog.h"
#include "utils/IconMap.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSslSocket>
#include <QThreadPool>
#include <QUrl>

#include <cstdio>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace corvane {

Launcher::Launcher() = default;
Launcher::~Launcher()
{
    // The window goes before the store it shows.
    engine.reset();
    root.reset();
}

namespace {

const char helpText[] =
    "Usage: corvane-launcher [--version | --help]\n"
    "\n"
    "Browse the container catalogue and install, start, stop and remove\n"
    "containers on a device running the Corvane base image.\n"
    "\n"
    "  --version  print the version and build number, then exit\n"
    "  --help     print this help, then exit\n"
    "\n"
    "Settings come from $XDG_CONFIG_HOME/corvane-launcher/config.yaml\n"
    "(~/.config/corvane-launcher/config.yaml) when that file exists, otherwise\n"
    "from the config.yaml shipped in the launcher's asset bundle\n"
    "(/usr/share/corvane-launcher/assets/config.yaml when installed).\n"
    "The first line the launcher prints names the file in use.\n";

} // namespace

void useOneMallocArena()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

std::optional<int> handleCommandLine(int argc, char *argv[])
{
    if (argc < 2)
        return std::nullopt;
    const bool version = std::strcmp(argv[1], "--version") == 0;
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    if (argc == 2 && version) {
        // CORVANE_VERSION_TEXT is "version+build".
        const QString text = QStringLiteral(CORVANE_VERSION_TEXT);
        std::printf("Corvane Launcher %s (build %s)\n",
                    qPrintable(text.section(QLatin1Char('+'), 0, 0)),
                    qPrintable(text.section(QLatin1Char('+'), 1)));
        return 0;
    }
    if (argc == 2 && help) {
        std::fputs(helpText, stdout);
        return 0;
    }
    std::fprintf(stderr, "Corvane Launcher cannot start: unknown argument '%s' (see --help)\n",
                 version || help ? argv[2] : argv[1]);
    return 2;
}

int startLauncher(Launcher &launcher, const QUrl &qml)
{
    // The configuration is part of the delivered application: without a sound
    // one there is nothing sensible to start.
    const QString configPath = launchConfigPath();
    try {
        setAppConfig(loadConfigFile(configPath));
    } catch (const ConfigError &error) {
        const QString where =
            error.key.isEmpty() ? QString() : QStringLiteral(": key '%1'").arg(error.key);
        std::fprintf(stderr, "Corvane Launcher cannot start: %s%s: expected %s\n",
                     qPrintable(configPath), qPrintable(where), qPrintable(error.expected));
        return 2;
    }
    debugLine(QStringLiteral("Corvane Launcher %1, configuration %2")
                  .arg(QStringLiteral(CORVANE_VERSION_TEXT), configPath));

    // Building the window keeps the GUI thread busy for a while (it starts by
    // choosing the OpenGL configuration): meanwhile the catalogue is fetched and
    // read, the fonts are read and, for the version check, the TLS library is
    // loaded. The home screen's first getContainers() takes the catalogue over.
    // The device link exists from here on: in local mode or with autoConnect it
    // starts connecting now.
    auto containerService = std::make_unique<ContainerService>();
    containerService->connectAsConfigured();
    containerService->prefetchCatalogue();
    startRegisteringIconFonts();
    const bool versionCheck = !appConfig().isLocal;
    const QString versionScheme = QUrl(appConfig().versionUrl).scheme().toLower();
    if (versionCheck && versionScheme == QLatin1StringView("https"))
        QThreadPool::globalInstance()->start([] { QSslSocket::supportsSsl(); });
    chooseSceneRenderer();
    launcher.root = std::make_unique<MyApp>(std::move(containerService));

    launcher.engine = std::make_unique<QQmlApplicationEngine>();
    provideSingletons(*launcher.engine, launcher.root->containerProvider(), launcher.root.get());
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
    // Whatever the window makes later finds the icon fonts in the database.
    waitForIconFonts();
    return 0;
}

} // namespace corvane
