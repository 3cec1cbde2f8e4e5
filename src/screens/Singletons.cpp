#include "Singletons.h"

#include "MyApp.h"
#include "models/ConfigModel.h"
#include "utils/Assets.h"

#include <QColor>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace corvane {

namespace {
QPointer<ContainerProvider> g_store;
QPointer<MyApp> g_app;

// The engine must not delete what C++ owns when it goes.
template <typename T> T *keepCppOwned(T *object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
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

MyApp *qmlApp()
{
    return keepCppOwned(g_app.data());
}

ContainerProvider *StoreForeign::create(QQmlEngine *, QJSEngine *)
{
    return keepCppOwned(g_store.data());
}

MyApp *MyApp::create(QQmlEngine *, QJSEngine *)
{
    return qmlApp();
}

AppConfigMap *AppConfigMap::create(QQmlEngine *engine, QJSEngine *)
{
    return new AppConfigMap(engine);
}

AppConfigMap::AppConfigMap(QObject *parent) : QQmlPropertyMap(this, parent)
{
    const Configmodel &c = appConfig();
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
        insert(it.key(), it.value());
}

} // namespace corvane
