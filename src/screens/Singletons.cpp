/*
 * Supplies the objects behind the QML singletons. provideSingletons() leaves the store and the
 * root on the engine as dynamic properties, and the create() functions, called by QML when a
 * singleton is first needed, read them back from that same engine. The configuration map is built
 * for its engine instead, from what appConfig() holds at that moment, so the configuration must be
 * loaded first.
 */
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
constexpr char storeProperty[] = "corvaneStore";
constexpr char appProperty[] = "corvaneApp";

// What the engine was given, kept C++-owned: the engine must not delete it when it goes.
template <typename T> T *provided(const QQmlEngine *engine, const char *name)
{
    // A property that is missing, null or of another type gives null here, and ownership is then
    // left alone.
    auto *object = qobject_cast<T *>(engine->property(name).value<QObject *>());
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
} // namespace

void provideSingletons(QQmlEngine &engine, ContainerProvider *store, MyApp *app)
{
    // Stored as QObject pointers because provided() asks the variant for exactly that type before
    // casting down; a null `app` comes back as null.
    engine.setProperty(storeProperty, QVariant::fromValue<QObject *>(store));
    engine.setProperty(appProperty, QVariant::fromValue<QObject *>(app));
}

ContainerProvider *StoreForeign::create(QQmlEngine *engine, QJSEngine *)
{
    return provided<ContainerProvider>(engine, storeProperty);
}

MyApp *MyApp::create(QQmlEngine *engine, QJSEngine *)
{
    return provided<MyApp>(engine, appProperty);
}

AppConfigMap *AppConfigMap::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine is the parent, so the map goes with it at the latest.
    return new AppConfigMap(engine);
}

// Passing `this` makes the base class build on this subclass's meta-object, which QQmlPropertyMap
// requires of derived types.
AppConfigMap::AppConfigMap(QObject *parent) : QQmlPropertyMap(this, parent)
{
    const Configmodel &c = appConfig();
    // fromRgba() keeps the alpha byte: 0x80FF0000 becomes a red with alpha 128, where fromRgb()
    // would make it opaque.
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
    // The hash has no fixed order, which does no harm as each key occurs once.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        insert(it.key(), it.value());
}

} // namespace corvane
