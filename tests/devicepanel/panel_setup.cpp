// Qt Quick Test set-up for the device panel: a real store behind the Store
// singleton, a real mosquitto with corvane-device-sim as the device, and a
// plain MQTT client that sees every command exactly as the broker delivers it.
#include "DeviceSimulator.h"
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "services/DeviceTopics.h"
#include "utils/Durations.h"
#include "utils/UserEvent.h"

#include <QProcess>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

// The QML module is linked statically; without this reference its plugin would not be registered
// with the engine.
Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace std::chrono_literals;

// Adds to the store driver what the panel's QML tests need to observe: how often the user event
// was raised, and the commands that reached the broker.
class PanelDriver : public testing::StoreDriver
{
    Q_OBJECT
    Q_PROPERTY(int userEvents READ userEvents NOTIFY userEventsChanged)
public:
    PanelDriver(ContainerProvider *store, MqttTestClient *commands)
        : StoreDriver(store), m_commands(commands)
    {
    }

    int userEvents() const { return m_userEvents; }
    void countUserEvent()
    {
        ++m_userEvents;
        emit userEventsChanged();
    }

    // Every command the broker delivered: {topic, payload (one character per byte), qos, retain}.
    Q_INVOKABLE QVariantList commands() const
    {
        // The list is built anew on each call. Latin-1 maps each byte to one character, so a
        // two-byte UTF-8 letter shows up as two characters and QML can compare the exact bytes.
        QVariantList list;
        for (const auto &received : m_commands->received())
            list.append(QVariantMap{{"topic", received.topic},
                                    {"payload", QString::fromLatin1(received.payload)},
                                    {"qos", received.qos},
                                    {"retain", received.retain}});
        return list;
    }
    Q_INVOKABLE void clearCommands() { m_commands->clear(); }

signals:
    void userEventsChanged();

private:
    // Not owned: Setup holds the client and declares it before the driver, so it outlives this
    // pointer.
    MqttTestClient *m_commands;
    int m_userEvents = 0;
};

// Qt Quick Test finds these slots by name, so renaming one would silently stop it from being
// called.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        Configmodel config;
        config.dataUrl = QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json");
        testing::prepareScreens(config);
        // The waits are shortened before the store is created, so nothing in it starts out with
        // the long ones.
        durations::authenticationWait = 200ms;
        durations::subscribeSettle = 50ms;
        durations::probeDelay = 100ms;
        durations::mdnsLookupTimeout = 500ms;
        durations::sideNavNotice = 600ms;
        durations::drawerSlide = 120ms;

        // This slot is no test function that could fail, so a missing broker ends the whole
        // program.
        if (!m_broker.start())
            qFatal("mosquitto did not start");
        if (!m_simulator.start(m_broker.port(), 300, DeviceSimulator::Discovery::Announced) ||
            !m_commands.connect(m_broker.port()))
            qFatal("the simulator or the command client did not start");
        // Subscribing comes before the store exists, so no command of its can slip past the
        // client.
        for (const std::string_view topic : topics::commands) {
            // A string_view need not end in a null character, so it is copied into a string for
            // the C interface.
            if (!m_commands.subscribe(std::string(topic).c_str()))
                qFatal("cannot subscribe %s", std::string(topic).c_str());
        }

        m_store = std::make_unique<ContainerProvider>();
        m_store->containerService().setBrokerPort(m_broker.port());
        m_driver = std::make_unique<PanelDriver>(m_store.get(), &m_commands);
        m_driver->expose();
        // The driver is the context object, so the connection ends when the driver is destroyed.
        QObject::connect(&m_store->userEvent(), &UserEvent::raised, m_driver.get(),
                         &PanelDriver::countUserEvent);
    }
    // Needs the store from applicationAvailable(), which therefore has to run first.
    void qmlEngineAvailable(QQmlEngine *engine) { testing::prepareEngine(engine, m_store.get()); }
    void cleanupTestCase() { m_simulator.stop(); }

private:
    MosquittoBroker m_broker;
    DeviceSimulator m_simulator;
    MqttTestClient m_commands;
    std::unique_ptr<ContainerProvider> m_store;
    // Members are destroyed from the bottom up: the driver goes before the store and the client it
    // points to, and the broker goes last.
    std::unique_ptr<PanelDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(device_panel, Setup)
#include "panel_setup.moc"
