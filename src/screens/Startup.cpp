#include "Startup.h"

#include "MyApp.h"
#include "Singletons.h"
#include "WindowSetup.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "utils/DebugLog.h"
#include "utils/IconMap.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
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
    // The window goes before its engine, and both before the store it shows.
    delete window;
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

// The faces the home screen's first frame lays out: family (none: the
// application's, which plain Text items keep), pixel size and weight. Each
// costs a font engine whose fontconfig lookups make up most of its price.
struct Face
{
    const char *family;
    int pixelSize;
    QFont::Weight weight;
};
constexpr Face kFirstFrameFaces[] = {
    {"Roboto", 11, QFont::Bold},     {"Roboto", 13, QFont::Normal}, {"Roboto", 13, QFont::Medium},
    {"Roboto", 14, QFont::Normal},   {"Roboto", 14, QFont::Medium}, {"Roboto", 15, QFont::Normal},
    {"Roboto", 15, QFont::Medium},   {"Roboto", 16, QFont::Bold},   {"Roboto", 18, QFont::DemiBold},
    {"Roboto", 36, QFont::DemiBold}, {nullptr, 12, QFont::Normal},  {nullptr, 13, QFont::Normal},
    {nullptr, 14, QFont::Normal},    {nullptr, 14, QFont::Medium},  {nullptr, 15, QFont::Normal},
    {nullptr, 15, QFont::Medium},
};
constexpr int kFirstFrameIconSizes[] = {18, 20, 22, 24, 28};

// `sample` is drawn by the face itself: a character it lacks would make the
// engines of its fallback fonts too.
void layOutWith(QFont font, int pixelSize, QFont::Weight weight, const QString &sample)
{
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    const QFontMetricsF metrics(font);
    metrics.height();
    metrics.horizontalAdvance(sample);
}

// Font engines live per thread: made here, while the loader thread still reads
// the window's types, the first frame's texts find them ready. Any face the
// window does not use only costs its making.
void prepareFirstFrameFaces()
{
    const QFont base = QGuiApplication::font();
    for (const Face &face : kFirstFrameFaces) {
        QFont font = base;
        if (face.family)
            font.setFamily(QString::fromLatin1(face.family));
        layOutWith(font, face.pixelSize, face.weight, QStringLiteral("Corvane"));
    }
    const QString glyph = IconMap::FromString(u"search").text();
    for (const IconStyle style : {IconStyle::Regular, IconStyle::Rounded}) {
        QFont font = base;
        font.setFamily(IconGlyph{0, style}.fontFamily());
        for (const int size : kFirstFrameIconSizes) {
            if (style == IconStyle::Regular || size == 20)
                layOutWith(font, size, QFont::Normal, glyph);
        }
    }
}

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
    // The window's types are read on the engine's loader thread (imports, the
    // style's plugins, every component of the home screen) while this thread
    // reads the configuration and builds the store; load() below then only
    // waits for what is left.
    // A plain engine: QQmlApplicationEngine's file selector would look for
    // "+selector" folders beside every file it loads, resources included, and
    // the launcher ships none.
    const QUrl url =
        qml.isEmpty() ? QUrl(QStringLiteral("qrc:/qt/qml/Corvane/screens/MyApp.qml")) : qml;
    launcher.engine = std::make_unique<QQmlEngine>();
    launcher.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(launcher.engine.get(), url, QQmlComponent::Asynchronous);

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

    prepareFirstFrameFaces();
    provideSingletons(*launcher.engine, launcher.root->containerProvider(), launcher.root.get());
    // Entry pictures are decoded once, here, and served to every view.
    launcher.engine->addImageProvider(
        QStringLiteral("container"),
        new ContainerImageProvider(launcher.root->containerProvider()));
    QObject::connect(launcher.engine.get(), &QQmlEngine::quit, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(launcher.engine.get(), &QQmlEngine::exit, qApp, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    // Waits for the types still loading, then makes the window.
    if (component.isLoading())
        component.loadUrl(url, QQmlComponent::PreferSynchronous);
    std::unique_ptr<QObject> made(component.isReady() ? component.create() : nullptr);
    if (!made) {
        for (const QQmlError &error : component.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        std::fprintf(stderr, "Corvane Launcher cannot start: the window failed to load\n");
        return 1;
    }
    launcher.window = qobject_cast<QQuickWindow *>(made.get());
    if (!launcher.window) {
        std::fprintf(stderr, "Corvane Launcher cannot start: the root is not a window\n");
        return 1;
    }
    made.release();
    // As a window loaded by QQmlApplicationEngine: incubating components go
    // on between its frames.
    if (!launcher.engine->incubationController())
        launcher.engine->setIncubationController(launcher.window->incubationController());
    configureWindows(launcher.window, appConfig());
    // Whatever the window makes later finds the icon fonts in the database.
    waitForIconFonts();
    return 0;
}

} // namespace corvane
