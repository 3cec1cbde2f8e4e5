// Qt Quick Test setup for the licence terms dialog: a real local HTTP server
// serves the terms, a store is injected, and the debug lines are collected.
#include "../CartFixture.h"
#include "DebugCapture.h"
#include "LocalHttpServer.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "utils/Assets.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

// Runs the QML cases of the licence terms dialog against a store that lives in the test process
// and terms served over local HTTP. Qt Quick Test calls the slots of Setup by name:
// applicationAvailable builds everything before a QML engine exists, qmlEngineAvailable prepares
// an engine, and cleanupTestCase takes it all down. The QML side works through the TestEnv
// singleton, which borrows the store and the server that Setup owns.
Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

class TestEnv : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
    Q_PROPERTY(QString shotPath READ shotPath CONSTANT)
public:
    TestEnv(ContainerProvider *store, LocalHttpServer *server) : m_store(store), m_server(server) {}

    QString serverUrl() const { return m_server->url(QString()); }
    QString shotPath() const { return QStringLiteral(CORVANE_BINARY_DIR "/license-dialog.png"); }

    // Collects from now on; Qt Test installs its own handler first, ours chains to it.
    Q_INVOKABLE void clearDebugLines()
    {
        // The old capture goes first. The assignment alone would build the new one while the old
        // was still alive, and the two would overlap.
        m_capture.reset();
        m_capture = std::make_unique<DebugCapture>();
    }
    Q_INVOKABLE QString debugLineStartingWith(const QString &prefix) const
    {
        // Without an earlier clearDebugLines there is no capture, and the result is an empty
        // string, just as when no line matches.
        if (m_capture) {
            for (const QString &line : m_capture->lines())
                if (line.startsWith(prefix))
                    return line;
        }
        return {};
    }

    // A cart of an entry and its dependency, each with one terms document.
    Q_INVOKABLE void prepareTermsCart()
    {
        m_store->clearCart();
        CartTestAccess::setCatalogue(
            *m_store, {{.name = "base", .terms = {{"Base EULA", m_server->url("/eula.txt")}}},
                       {.name = "app",
                        .deps = {"base"},
                        .terms = {{"App EULA", m_server->url("/codec.txt")}}}});
        CartTestAccess::setDeviceArch(*m_store, QStringLiteral("arm64"));
        // Only app is named here; base follows through its deps. The cart snapshot stays empty
        // until refreshCart, so that call has to come after the adding.
        m_store->addToCart(QStringLiteral("app"));
        m_store->refreshCart();
        m_store->updateContainerStatus();
    }

    Q_INVOKABLE void showInfo(const QString &text) { m_store->showInfoMsg(nullptr, text); }
    Q_INVOKABLE void showError(const QString &text) { m_store->showErrorMsg(nullptr, text); }
    Q_INVOKABLE void requestFreshHome() { emit m_store->freshHomeRequested(); }
    Q_INVOKABLE QString shotPathOf(const QString &name) const
    {
        return QStringLiteral(CORVANE_BINARY_DIR "/") + name + QStringLiteral(".png");
    }

private:
    ContainerProvider *m_store;
    LocalHttpServer *m_server;
    std::unique_ptr<DebugCapture> m_capture;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        // The root is set before the config is loaded, because the config's path is built through
        // Assets::path.
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        setAppConfig(loadConfigFile(Assets::path(QStringLiteral("assets/config.yaml"))));
        m_server = std::make_unique<LocalHttpServer>();
        m_server->routeBody(QStringLiteral("/eula.txt"), "EULA text\nwith <b>no</b> markup\n",
                            "text/plain");
        m_server->routeBody(QStringLiteral("/codec.txt"), "Codec terms text\n", "text/plain");
        m_store = std::make_unique<ContainerProvider>();
        m_env = std::make_unique<TestEnv>(m_store.get(), m_server.get());
        setQmlStore(m_store.get());
        qmlRegisterSingletonInstance("CorvaneTest", 1, 0, "TestEnv", m_env.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void cleanupTestCase()
    {
        // TestEnv holds plain pointers to the other two, so it is destroyed before them.
        m_env.reset();
        m_store.reset();
        m_server.reset();
    }

private:
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<ContainerProvider> m_store;
    std::unique_ptr<TestEnv> m_env;
};

QUICK_TEST_MAIN_WITH_SETUP(cart_quick, Setup)

#include "setup.moc"
