// The keyboard-only journey in the launcher's own window: a real mosquitto on
// a free port with the device simulator on it, and the catalogue read from a
// local file.
#include "DeviceSimulator.h"
#include "MosquittoBroker.h"
#include "MyApp.h"
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace std::chrono_literals;

// The driver, and whether the broker and the simulator came up.
class JourneyDriver : public testing::StoreDriver
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready CONSTANT)
public:
    JourneyDriver(ContainerProvider *store, bool ready) : StoreDriver(store), m_ready(ready) {}
    bool ready() const { return m_ready; }

private:
    bool m_ready;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        durations::subscribeSettle = 50ms;
        // Room for the connection to come up on a busy machine.
        durations::authenticationWait = 1000ms;
        durations::freshHomeAfterInstall = 100ms;
        // The simulator announces its architecture; on a busy machine the probe
        // could still come first, and its dialog would take the keys.
        durations::probeDelay = std::chrono::hours(1);

        Configmodel config = testing::shippedConfig();
        config.dataUrl = QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json");
        config.versionUrl.clear(); // no update check: nothing leaves for the web
        config.autoConnect = false;
        testing::prepareScreens(config);

        bool ready = m_broker.start();
        ready = ready && m_simulator.start(m_broker.port(), 200);

        m_app = std::make_unique<MyApp>();
        m_app->setExitHandler([](int) {});
        m_app->containerProvider()->containerService().setBrokerPort(m_broker.port());
        m_driver = std::make_unique<JourneyDriver>(m_app->containerProvider(), ready);
        m_driver->expose();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        testing::prepareEngine(engine, m_app->containerProvider(), m_app.get());
    }
    void cleanupTestCase() { m_simulator.stop(); }

private:
    MosquittoBroker m_broker;
    DeviceSimulator m_simulator;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<JourneyDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(keyboard_journey, Setup)

#include "journey_setup.moc"
