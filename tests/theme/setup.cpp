#include "QuickTestSetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

// The palette reaches QML from the configuration, not from literals.
class Setup : public corvane::testing::BareStoreSetup
{
    Q_OBJECT
protected:
    corvane::Configmodel configuration() const override
    {
        corvane::Configmodel config;
        config.tertiaryYellow = 0xFF123456;
        return config;
    }
};

QUICK_TEST_MAIN_WITH_SETUP(theme, Setup)
#include "setup.moc"
