// Qt Quick Test set-up for the device notices: a real store behind the Store
// singleton, short durations, and a small driver that feeds it device messages.
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace std::chrono_literals;

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        corvane::testing::prepareScreens(corvane::Configmodel{});
        corvane::durations::errorDialogAutoClose = 600ms;
        corvane::durations::sideNavNotice = 600ms;
        corvane::durations::errorBarVisible = 600ms;
        m_store = std::make_unique<corvane::ContainerProvider>();
        m_driver = std::make_unique<corvane::testing::StoreDriver>(m_store.get());
        m_driver->expose();
        // Asked for before any window exists: shown once the notice host is up.
        m_store->device().onMessage(QStringLiteral("/corvane/_errors"),
                                    QStringLiteral("[\"disk full\",\"disk full\"]"));
        m_store->device().onMessage(QStringLiteral("null"), QStringLiteral("0"));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        corvane::testing::prepareEngine(engine, m_store.get());
    }

private:
    std::unique_ptr<corvane::ContainerProvider> m_store;
    std::unique_ptr<corvane::testing::StoreDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(device_notices, Setup)
#include "notices_setup.moc"
