// Keyboard tests of the screens: the shipped assets, a small catalogue read
// from a local file, and a store of its own for each test file, fed device
// messages by the driver.
#include "QuickTestSetup.h"
#include "models/ConfigModel.h"
#include "utils/Durations.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

class Setup : public testing::AppSetup
{
    Q_OBJECT
public:
    Setup() : AppSetup(RootLifetime::PerTestFile) {}

protected:
    void prepare() override
    {
        // The dialog that closes itself stays while a test walks through it.
        durations::errorDialogAutoClose = std::chrono::hours(1);
    }
    Configmodel configuration() const override
    {
        Configmodel config;
        config.dataUrl = QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json");
        // No update check: nothing leaves for the web.
        config.versionUrl.clear();
        return config;
    }
    std::unique_ptr<testing::StoreDriver> makeDriver(ContainerProvider *store) override
    {
        auto driver = std::make_unique<testing::StoreDriver>(store);
        driver->standInForBrowser();
        return driver;
    }
};

QUICK_TEST_MAIN_WITH_SETUP(test_keyboard_screens, Setup)

#include "screens_setup.moc"
