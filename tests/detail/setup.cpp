// Detail screen tests: the shipped assets and a small catalogue read from a
// local file. Each test file gets a store of its own, so a file that needs a
// device which reported nothing starts from one.
#include "QuickTestSetup.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"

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

class Setup : public testing::AppSetup
{
    Q_OBJECT
public:
    Setup() : AppSetup(RootLifetime::PerTestFile) {}

protected:
    Configmodel configuration() const override
    {
        Configmodel config;
        config.dataUrl = QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json");
        return config;
    }
    std::unique_ptr<testing::StoreDriver> makeDriver(ContainerProvider *store) override
    {
        auto driver = std::make_unique<DetailDriver>(store);
        driver->standInForBrowser();
        return driver;
    }
};

QUICK_TEST_MAIN_WITH_SETUP(test_detail_screen, Setup)

#include "setup.moc"
