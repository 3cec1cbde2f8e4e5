#include "Singletons.h"

#include "MyApp.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlPropertyMap>

namespace corvane {

namespace {
QPointer<ContainerProvider> g_store;
QPointer<MyApp> g_app;

template <typename T>
T *keepCppOwned(T *object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

QObject *makeAppConfig(QQmlEngine *engine, QJSEngine *)
{
    const Configmodel &c = appConfig();
    auto *map = new QQmlPropertyMap(engine);
    const auto colour = [](QRgb argb) { return QVariant::fromValue(QColor::fromRgba(argb)); };
    const QVariantHash values{
        {QStringLiteral("fullScreen"), c.fullScreen},
        {QStringLiteral("isLocal"), c.isLocal},
        {QStringLiteral("autoConnect"), c.autoConnect},
        {QStringLiteral("autoReverseTunnel"), c.autoReverseTunnel},
        {QStringLiteral("assetRoot"), Assets::root()},
        {QStringLiteral("logo"), c.logo},
        {QStringLiteral("card"), c.card},
        {QStringLiteral("autoConnectTo"), c.autoConnectTo},
        {QStringLiteral("documentationUrl"), c.documentationUrl},
        {QStringLiteral("linuxInstallerUrl"), c.linuxInstallerUrl},
        {QStringLiteral("appImageGuideUrl"), c.appImageGuideUrl},
        {QStringLiteral("windowsInstallerUrl"), c.windowsInstallerUrl},
        {QStringLiteral("primaryBlue"), colour(c.primaryBlue)},
        {QStringLiteral("primaryBlueShade"), colour(c.primaryBlueShade)},
        {QStringLiteral("primaryPink"), colour(c.primaryPink)},
        {QStringLiteral("primaryPinkShade"), colour(c.primaryPinkShade)},
        {QStringLiteral("primaryWhite"), colour(c.primaryWhite)},
        {QStringLiteral("primaryWhiteShade"), colour(c.primaryWhiteShade)},
        {QStringLiteral("secondaryDark"), colour(c.secondaryDark)},
        {QStringLiteral("secondaryMedium"), colour(c.secondaryMedium)},
        {QStringLiteral("secondaryLight"), colour(c.secondaryLight)},
        {QStringLiteral("tertiaryBlue"), colour(c.tertiaryBlue)},
        {QStringLiteral("tertiaryYellow"), colour(c.tertiaryYellow)},
        {QStringLiteral("tertiaryBlack"), colour(c.tertiaryBlack)},
    };
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        map->insert(it.key(), it.value());
    return map;
}
} // namespace

void setQmlStore(ContainerProvider *store)
{
    g_store = store;
}

void setQmlApp(MyApp *app)
{
    g_app = app;
}

void registerQmlSingletons()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterSingletonType<ContainerProvider>(
        "Corvane", 1, 0, "Store", [](QQmlEngine *, QJSEngine *) -> QObject * { return keepCppOwned(g_store.data()); });
    qmlRegisterSingletonType<MyApp>(
        "Corvane", 1, 0, "App", [](QQmlEngine *, QJSEngine *) -> QObject * { return keepCppOwned(g_app.data()); });
    qmlRegisterSingletonType<QQmlPropertyMap>("Corvane", 1, 0, "AppConfig", makeAppConfig);
    qmlRegisterUncreatableType<ContainerListModel>("Corvane", 1, 0, "ContainerListModel",
                                                   QStringLiteral("Owned by the store"));
}

} // namespace corvane
