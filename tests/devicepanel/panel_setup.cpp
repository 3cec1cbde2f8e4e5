// Qt Quick Test set-up for the device panel: a real store behind the Store
// singleton, a real mosquitto with corvane-device-sim as the device, and a
// plain MQTT client that sees every command exactly as the broker delivers it.
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "Singletons.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Assets.h"
#include "utils/Durations.h"
#include "utils/IconMap.h"
#include "utils/UserEvent.h"

#include <QProcess>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace std::chrono_literals;

class PanelDriver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int userEvents READ userEvents NOTIFY userEventsChanged)
public:
    PanelDriver(ContainerProvider *store, MqttTestClient *commands)
        : m_store(store), m_commands(commands)
    {
    }

    int userEvents() const { return m_userEvents; }
    void countUserEvent()
    {
        ++m_userEvents;
        emit userEventsChanged();
    }

    // A device message as the connection hands it to the store.
    Q_INVOKABLE void message(const QString &topic, const QString &text)
    {
        m_store->onMessage(topic, text);
    }
    // Connection reports as the connection gives them.
    Q_INVOKABLE void connecting(bool value) { m_store->onConnectingStatusChanged(value); }
    Q_INVOKABLE void connection(bool value) { m_store->onConnectionStatusChanged(value); }
    Q_INVOKABLE void discovered(const QString &name, const QString &address)
    {
        m_store->addDiscoveredDevice(name, address);
    }
    // Every command the broker delivered: {topic, payload (one character per byte), qos, retain}.
    Q_INVOKABLE QVariantList commands() const
    {
        QVariantList list;
        for (const auto &received : m_commands->received())
            list.append(QVariantMap{{"topic", received.topic},
                                    {"payload", QString::fromLatin1(received.payload)},
                                    {"qos", received.qos},
                                    {"retain", received.retain}});
        return list;
    }
    Q_INVOKABLE void clearCommands() { m_commands->clear(); }
    Q_INVOKABLE void setLocal(bool local)
    {
        Configmodel config = appConfig();
        config.isLocal = local;
        setAppConfig(config);
    }
    Q_INVOKABLE QString outputDir() const { return QStringLiteral(CORVANE_BINARY_DIR); }

signals:
    void userEventsChanged();

private:
    ContainerProvider *m_store;
    MqttTestClient *m_commands;
    int m_userEvents = 0;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        registerIconFonts();
        Configmodel config;
        config.dataUrl = QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json");
        setAppConfig(config);
        durations::authenticationWait = 200ms;
        durations::subscribeSettle = 50ms;
        durations::probeDelay = 100ms;
        durations::mdnsLookupTimeout = 500ms;
        durations::sideNavNotice = 600ms;
        durations::drawerSlide = 120ms;

        if (!m_broker.start())
            qFatal("mosquitto did not start");
        ContainerService::setBrokerPort(m_broker.port());
        m_simulator.setProgram(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane-device-sim"));
        m_simulator.setArguments({"--port", QString::number(m_broker.port()), "--step-ms", "300"});
        m_simulator.start();
        if (!m_simulator.waitForStarted() || !m_commands.connect(m_broker.port()))
            qFatal("the simulator or the command client did not start");
        for (const char *topic :
             {"/corvane/install", "/corvane/remove", "/corvane/start", "/corvane/stop",
              "/corvane/screens", "/corvane/replicate", "/corvane/authenticate"}) {
            if (!m_commands.subscribe(topic))
                qFatal("cannot subscribe %s", topic);
        }

        m_store = std::make_unique<ContainerProvider>();
        m_driver = std::make_unique<PanelDriver>(m_store.get(), &m_commands);
        userEvent().subscribe([driver = QPointer<PanelDriver>(m_driver.get())] {
            if (driver)
                driver->countUserEvent();
        });
        setQmlStore(m_store.get());
        static PanelDriver *driver = m_driver.get();
        qmlRegisterSingletonType<PanelDriver>(
            "PanelTest", 1, 0, "Driver", [](QQmlEngine *, QJSEngine *) -> QObject * {
                QJSEngine::setObjectOwnership(driver, QJSEngine::CppOwnership);
                return driver;
            });
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("container"),
                                 new ContainerImageProvider(m_store.get()));
    }
    void cleanupTestCase()
    {
        ContainerService::instance().reset();
        m_simulator.terminate();
        m_simulator.waitForFinished(3000);
    }

private:
    MosquittoBroker m_broker;
    QProcess m_simulator;
    MqttTestClient m_commands;
    std::unique_ptr<ContainerProvider> m_store;
    std::unique_ptr<PanelDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(device_panel, Setup)
#include "panel_setup.moc"
