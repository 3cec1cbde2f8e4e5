// The install journey in the launcher's own window: a real mosquitto, the
// device simulator with a fast install step, and a local HTTP server for the
// catalogue and the licence terms. An observer client records every install
// command the broker delivers.
#include "DeviceSimulator.h"
#include "LocalHttpServer.h"
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "MyApp.h"
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

#include <QFile>
#include <QProcess>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace std::chrono_literals;

class JourneyDriver : public testing::StoreDriver
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready CONSTANT)
    Q_PROPERTY(QStringList processingSeen READ processingSeen NOTIFY processingSeenChanged)
public:
    JourneyDriver(ContainerProvider *store, MqttTestClient *observer, bool ready)
        : StoreDriver(store), m_observer(observer), m_ready(ready)
    {
        // Every state of the device's queue, in the order the store got them.
        connect(&store->device(), &Device::processingContainersChanged, this, [this, store] {
            m_processingSeen.append(store->device().processingContainers().join(QLatin1Char(',')));
            emit processingSeenChanged();
        });
    }

    bool ready() const { return m_ready; }
    QStringList processingSeen() const { return m_processingSeen; }

    // The payloads of the install commands the broker delivered, in order.
    Q_INVOKABLE QStringList installCommands() const
    {
        QStringList payloads;
        for (const auto &message : m_observer->received())
            if (message.topic == QLatin1String("/corvane/install"))
                payloads.append(QString::fromUtf8(message.payload));
        return payloads;
    }

signals:
    void processingSeenChanged();

private:
    MqttTestClient *m_observer;
    bool m_ready;
    QStringList m_processingSeen;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        durations::subscribeSettle = 50ms;
        durations::authenticationWait =
            1000ms; // room for the connection to come up on a busy machine
        durations::freshHomeAfterInstall = 100ms;
        durations::cartNotice = 500ms;

        m_server = std::make_unique<LocalHttpServer>();
        QFile catalogue(QStringLiteral(CORVANE_TEST_DATA_DIR "/journey_catalogue.json"));
        catalogue.open(QIODevice::ReadOnly);
        m_server->routeBody(
            QStringLiteral("/data.json"),
            catalogue.readAll().replace("@TERMS@", m_server->url("/codec.txt").toUtf8()),
            "application/json");
        m_server->routeBody(QStringLiteral("/codec.txt"), "Codec licence text, <b>plain</b>.",
                            "text/plain");

        Configmodel config = testing::shippedConfig();
        config.dataUrl = m_server->url("/data.json");
        config.versionUrl = m_server->url("/version.json");
        config.autoConnect = false;
        testing::prepareScreens(config);

        bool ready = m_broker.start();
        ready = ready && m_observer.connect(m_broker.port()) &&
                m_observer.subscribe("/corvane/install", 2);
        // Each install step takes this long on the device: long enough that
        // the fresh home screen is up before the queue moves on.
        ready = ready && m_simulator.start(m_broker.port(), 800);

        m_app = std::make_unique<MyApp>();
        m_app->setExitHandler([](int) {});
        m_app->containerProvider()->containerService().setBrokerPort(m_broker.port());
        m_driver = std::make_unique<JourneyDriver>(m_app->containerProvider(), &m_observer, ready);
        m_driver->expose();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        testing::prepareEngine(engine, m_app->containerProvider(), m_app.get());
    }
    void cleanupTestCase() { m_simulator.stop(); }

private:
    MosquittoBroker m_broker;
    MqttTestClient m_observer;
    DeviceSimulator m_simulator;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<JourneyDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(install_journey, Setup)

#include "journey_setup.moc"
