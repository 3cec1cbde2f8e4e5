/*
 * Builds the surroundings of a Qt Quick Test run: configuration, store or whole root, and the
 * objects each QML engine needs. Both set-ups follow the same path: applicationAvailable()
 * prepares the process, qmlEngineAvailable() equips each new engine, and cleanupTestCase() takes
 * things down in reverse. StoreDriver passes calls from QML straight to the store's device and
 * discovery objects, without a network. A file-level pointer links the exposed driver to the
 * singleton that QML sees.
 */
#include "QuickTestSetup.h"

#include "MyApp.h"
#include "Singletons.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QDesktopServices>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

namespace corvane::testing {

namespace {
constexpr const char *kBrowserSchemes[] = {"http", "https", "mailto", "file"};
// The driver that the QML singleton hands out; it is read when an engine first asks for `Driver`,
// not at registration.
StoreDriver *g_exposed = nullptr;
} // namespace

void prepareScreens(const Configmodel &config)
{
    Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
    registerIconFonts();
    setAppConfig(config);
}

Configmodel shippedConfig()
{
    // Set here as well, because the config path is resolved through Assets and configuration() is
    // evaluated before prepareScreens() runs.
    Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
    return loadConfigFile(Assets::path(QStringLiteral("assets/config.yaml")));
}

void prepareEngine(QQmlEngine *engine, ContainerProvider *store, MyApp *app)
{
    provideSingletons(*engine, store, app);
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine takes ownership of the provider, so each engine gets a new one.
    engine->addImageProvider(QStringLiteral("container"), new ContainerImageProvider(store));
}

StoreDriver::StoreDriver(ContainerProvider *store, QObject *parent)
    : QObject(parent), m_store(store)
{
}

StoreDriver::~StoreDriver()
{
    // URL handlers are process-wide, so they are removed only if this driver installed them.
    if (m_browser) {
        for (const char *scheme : kBrowserSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // A driver exposed later may already have taken the place; it must stay.
    if (g_exposed == this)
        g_exposed = nullptr;
}

void StoreDriver::expose()
{
    g_exposed = this;
    qmlRegisterSingletonType<StoreDriver>(
        "CorvaneTest", 1, 0, "Driver", [](QQmlEngine *, QJSEngine *) -> QObject * {
            // Without this the engine would own the returned driver and delete it on its way out,
            // while later engines still need it.
            QJSEngine::setObjectOwnership(g_exposed, QJSEngine::CppOwnership);
            return g_exposed;
        });
}

void StoreDriver::message(const QString &topic, const QString &text)
{
    m_store->device().onMessage(topic, text);
}

void StoreDriver::connection(bool up)
{
    m_store->device().onConnectionStatusChanged(up);
}

void StoreDriver::connecting(bool value)
{
    m_store->device().onConnectingStatusChanged(value);
}

void StoreDriver::discovered(const QString &name, const QString &address)
{
    m_store->discovery().addDiscoveredDevice(name, address);
}

void StoreDriver::setLocal(bool local)
{
    Configmodel config = appConfig();
    config.isLocal = local;
    setAppConfig(config);
}

void StoreDriver::standInForBrowser()
{
    m_browser = true;
    // The slot is looked up by name at run time, so renaming openUrl would still compile but break
    // this.
    for (const char *scheme : kBrowserSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
}

QStringList StoreDriver::shaderItems(QObject *window) const
{
    QStringList found;
    const auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    // A non-empty answer, so a test expecting no shader items fails on a wrong argument instead of
    // passing.
    if (!quickWindow)
        return {QStringLiteral("not a window")};
    const auto describe = [](const QQuickItem *item) {
        QString path;
        // Walks up to the root, prepending each parent: a Text named "title" in an unnamed Item
        // ends in "/QQuickItem()/QQuickText(title)".
        for (const QQuickItem *at = item; at; at = at->parentItem())
            path.prepend(QStringLiteral("/%1(%2)").arg(
                QString::fromLatin1(at->metaObject()->className()), at->objectName()));
        return path;
    };
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        // Hiding or full transparency also covers the children, so the whole subtree is skipped.
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        if (item->inherits("QQuickShaderEffect"))
            found << describe(item);
        // A layer counts only when enabled and given an effect. An item that is itself a shader
        // effect can then be listed twice.
        const auto *layer = item->property("layer").value<QObject *>();
        if (layer && layer->property("enabled").toBool() &&
            layer->property("effect").value<QObject *>())
            found << describe(item) + QStringLiteral(" layer.effect");
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            visit(child);
    };
    // From the root, so the overlay with its popups is walked too.
    visit(quickWindow->contentItem()->parentItem() ? quickWindow->contentItem()->parentItem()
                                                   : quickWindow->contentItem());
    return found;
}

bool StoreDriver::drawnAgain(QQuickItem *item, int timeout)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return false;
    bool drawn = false;
    // Connected before update() so the requested frame cannot be missed. With `this` as context
    // the lambda runs on the driver's thread, even if the signal comes from a render thread.
    const QMetaObject::Connection connection =
        connect(window, &QQuickWindow::frameSwapped, this, [&drawn] { drawn = true; });
    window->update();
    const bool inTime = QTest::qWaitFor([&drawn] { return drawn; }, timeout);
    // The lambda refers to the local `drawn`, so the connection must not outlive this call.
    disconnect(connection);
    return inTime;
}

void StoreDriver::clearOpenedUrls()
{
    m_opened.clear();
    emit openedUrlsChanged();
}

void StoreDriver::openUrl(const QUrl &url)
{
    m_opened.append(url.toString());
    emit openedUrlsChanged();
}

// Defined here because the header only forward-declares ContainerProvider, and the unique_ptr
// needs the full type to delete it.
BareStoreSetup::BareStoreSetup() = default;
BareStoreSetup::~BareStoreSetup() = default;

void BareStoreSetup::applicationAvailable()
{
    prepare();
    prepareScreens(configuration());
    m_store = std::make_unique<ContainerProvider>();
    storeReady(m_store.get());
}

void BareStoreSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    prepareEngine(engine, m_store.get());
}

void BareStoreSetup::cleanupTestCase()
{
    // The store still exists during tearDown(), so a derived set-up can drop a driver that points
    // to it.
    tearDown();
    m_store.reset();
}

AppSetup::AppSetup(RootLifetime lifetime) : m_lifetime(lifetime) {}
AppSetup::~AppSetup() = default;

std::unique_ptr<StoreDriver> AppSetup::makeDriver(ContainerProvider *store)
{
    return std::make_unique<StoreDriver>(store);
}

void AppSetup::makeRoot()
{
    // When a root already exists, the new one is constructed before the assignment destroys the
    // old.
    m_app = std::make_unique<MyApp>();
    m_app->setExitHandler([](int) {}); // a test of local mode must not end the run
}

void AppSetup::applicationAvailable()
{
    prepare();
    prepareScreens(configuration());
    if (m_lifetime == RootLifetime::Shared)
        makeRoot();
    // With PerTestFile there is no root yet: the driver starts with a null store and gets one in
    // qmlEngineAvailable().
    m_driver = makeDriver(m_app ? m_app->containerProvider() : nullptr);
    m_driver->expose();
}

void AppSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    if (m_lifetime == RootLifetime::PerTestFile) {
        // The previous file's engine is gone with its window.
        makeRoot();
        // The same driver serves every file; only its store pointer moves to the new root's store.
        m_driver->setStore(m_app->containerProvider());
    }
    prepareEngine(engine, m_app->containerProvider(), m_app.get());
}

void AppSetup::cleanupTestCase()
{
    tearDown();
    // The driver holds a plain pointer to the root's store, so it goes first.
    m_driver.reset();
    m_app.reset();
}

} // namespace corvane::testing
