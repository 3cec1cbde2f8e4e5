// Detail screen tests: the shipped assets and a small catalogue read from a
// local file. Each test file gets a store of its own, so a file that needs a
// device which reported nothing starts from one.
#include "MyApp.h"
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

class DetailDriver : public testing::StoreDriver
{
    Q_OBJECT
public:
    using StoreDriver::StoreDriver;

    // Nothing installed or being installed, an empty cart. The architecture
    // and the address stay: only a new store forgets them.
    Q_INVOKABLE void resetDevice()
    {
        message(QStringLiteral("/corvane/_installed"), QStringLiteral("[]"));
        message(QStringLiteral("/corvane/_processing"), QStringLiteral("[]"));
        store()->cart().clearCart();
    }
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        Configmodel config;
        config.dataUrl = QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json");
        testing::prepareScreens(config);
        m_driver = std::make_unique<DetailDriver>(nullptr);
        m_driver->standInForBrowser();
        m_driver->expose();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The previous file's engine is gone with its window.
        m_app = std::make_unique<MyApp>();
        m_app->setExitHandler([](int) {});
        m_driver->setStore(m_app->containerProvider());
        setQmlApp(m_app.get());
        setQmlStore(m_app->containerProvider());
        testing::prepareEngine(engine, m_app->containerProvider());
    }

    void cleanupTestCase()
    {
        m_driver.reset();
        m_app.reset();
    }

private:
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<DetailDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(test_detail_screen, Setup)

#include "setup.moc"
