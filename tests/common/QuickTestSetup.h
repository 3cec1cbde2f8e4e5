#pragma once
// What every Qt Quick Test executable sets up the same way: the shipped assets
// and fonts, the launch configuration, the engine's imports and picture
// provider, and one `Driver` singleton (`import CorvaneTest`) through which the
// QML tests feed the store what the device connection would.

#include "models/ConfigModel.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

class QQmlEngine;
class QQuickItem;

namespace corvane {
class ContainerProvider;
class MyApp;
} // namespace corvane

namespace corvane::testing {

// The shipped assets and icon fonts, and `config` as the launch configuration.
// Call from `applicationAvailable`, before the first engine.
void prepareScreens(const Configmodel &config);
// The configuration the product ships.
Configmodel shippedConfig();
// The module's import path and the picture provider over `store`.
void prepareEngine(QQmlEngine *engine, ContainerProvider *store, MyApp *app = nullptr);

class StoreDriver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
public:
    explicit StoreDriver(ContainerProvider *store, QObject *parent = nullptr);
    ~StoreDriver() override;

    // This driver (C++-owned) as the singleton `Driver` of every later engine.
    void expose();
    ContainerProvider *store() const { return m_store; }
    // For set-ups that give each test file a store of its own.
    void setStore(ContainerProvider *store) { m_store = store; }

    // A device message, and connection reports, as the connection hands them to the store.
    Q_INVOKABLE void message(const QString &topic, const QString &text);
    Q_INVOKABLE void connection(bool up);
    Q_INVOKABLE void connecting(bool value);
    Q_INVOKABLE void discovered(const QString &name, const QString &address);
    // The launch configuration's local mode, for engines created after the call.
    Q_INVOKABLE void setLocal(bool local);
    // The shown items of `window` (popups included) that only a GPU renderer
    // draws: shader effects and layers with an effect. The software renderer
    // leaves them out.
    Q_INVOKABLE QStringList shaderItems(QObject *window) const;
    // Returns once the window of `item` has drawn a frame after the call; it
    // asks for one. TestCase.waitForRendering waits out its whole timeout
    // when nothing is left to draw.
    Q_INVOKABLE bool drawnAgain(QQuickItem *item, int timeout = 5000);

    // Stands in for the system browser (http, https, mailto, file) while the driver lives.
    void standInForBrowser();
    QStringList openedUrls() const { return m_opened; }
    Q_INVOKABLE void clearOpenedUrls();

public slots:
    void openUrl(const QUrl &url);

signals:
    void openedUrlsChanged();

private:
    ContainerProvider *m_store;
    QStringList m_opened;
    bool m_browser = false;
};

// A bare store behind `Store`, for tests of single components. Derive to give
// another launch configuration.
class BareStoreSetup : public QObject
{
    Q_OBJECT
public:
    BareStoreSetup();
    ~BareStoreSetup() override;

protected:
    // Runs first: the servers, the broker and the durations the tests need.
    virtual void prepare() {}
    virtual Configmodel configuration() const { return {}; }
    // The store is made: a derived set-up adds its driver here.
    virtual void storeReady(ContainerProvider *store) { Q_UNUSED(store); }
    // After the last test file, before the store goes.
    virtual void tearDown() {}

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

private:
    std::unique_ptr<ContainerProvider> m_store;
};

// The launcher's root behind `App` (its store behind `Store`), wired as the
// launcher wires it but never ending the process, and a driver behind
// `Driver`: for tests of whole screens. Derive to give the launch
// configuration and the driver.
class AppSetup : public QObject
{
    Q_OBJECT
public:
    // Shared: one root for every test file. PerTestFile: a new root for each
    // file's engine, so that each file starts from a store that heard nothing.
    enum class RootLifetime { Shared, PerTestFile };
    explicit AppSetup(RootLifetime lifetime = RootLifetime::Shared);
    ~AppSetup() override;

protected:
    // Runs first: the servers, the broker and the durations the tests need.
    virtual void prepare() {}
    virtual Configmodel configuration() const { return {}; }
    // The driver, over `store` (none yet with a root per test file).
    virtual std::unique_ptr<StoreDriver> makeDriver(ContainerProvider *store);
    // After the last test file, before the driver and the root go.
    virtual void tearDown() {}

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

private:
    void makeRoot();

    RootLifetime m_lifetime;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<StoreDriver> m_driver;
};

} // namespace corvane::testing
