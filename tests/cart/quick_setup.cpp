// Qt Quick Test setup for the licence terms dialog: a real local HTTP server
// serves the terms, a store is injected, and the debug lines are collected.
#include "CartFixture.h"
#include "DebugCapture.h"
#include "LocalHttpServer.h"
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

class CartDriver : public testing::StoreDriver
{
    Q_OBJECT
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
public:
    CartDriver(ContainerProvider *store, LocalHttpServer *server)
        : StoreDriver(store), m_server(server)
    {
    }

    QString serverUrl() const { return m_server->url(QString()); }

    // Collects from now on; Qt Test installs its own handler first, ours chains to it.
    Q_INVOKABLE void clearDebugLines()
    {
        m_capture.reset();
        m_capture = std::make_unique<DebugCapture>();
    }
    Q_INVOKABLE QString debugLineStartingWith(const QString &prefix) const
    {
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
        store()->cart().clearCart();
        CartWorld::setCatalogue(
            *store(), {{.name = "base", .terms = {{"Base EULA", m_server->url("/eula.txt")}}},
                       {.name = "app",
                        .deps = {"base"},
                        .terms = {{"App EULA", m_server->url("/codec.txt")}}}});
        CartWorld::setDeviceArch(*store(), QStringLiteral("arm64"));
        store()->cart().addToCart(QStringLiteral("app"));
        store()->cart().refreshCart();
        store()->cart().updateContainerStatus();
    }

    Q_INVOKABLE void showInfo(const QString &text) { store()->notices().showInfoMsg(text); }
    Q_INVOKABLE void showError(const QString &text) { store()->notices().showErrorMsg(text); }
    Q_INVOKABLE void requestFreshHome() { emit store()->cart().freshHomeRequested(); }

private:
    LocalHttpServer *m_server;
    std::unique_ptr<DebugCapture> m_capture;
};

class Setup : public testing::BareStoreSetup
{
    Q_OBJECT
protected:
    Configmodel configuration() const override { return testing::shippedConfig(); }
    void storeReady(ContainerProvider *store) override
    {
        m_server = std::make_unique<LocalHttpServer>();
        m_server->routeBody(QStringLiteral("/eula.txt"), "EULA text\nwith <b>no</b> markup\n",
                            "text/plain");
        m_server->routeBody(QStringLiteral("/codec.txt"), "Codec terms text\n", "text/plain");
        m_driver = std::make_unique<CartDriver>(store, m_server.get());
        m_driver->expose();
    }

private:
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<CartDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(cart_quick, Setup)

#include "quick_setup.moc"
