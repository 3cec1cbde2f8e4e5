// The install journey in the launcher's own window: a real mosquitto, the
// device simulator with a fast install step, and a local HTTP server for the
// catalogue and the licence terms. An observer client records every install
// command the broker delivers.
#include "LocalHttpServer.h"
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "MyApp.h"
#include "Singletons.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Assets.h"
#include "utils/Durations.h"
#include "utils/IconMap.h"

#include <QFile>
#include <QProcess>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace std::chrono_literals;

class JourneyEnv : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready CONSTANT)
    Q_PROPERTY(QStringList processingSeen READ processingSeen NOTIFY processingSeenChanged)
public:
    JourneyEnv(ContainerProvider *store, MqttTestClient *observer, bool ready)
        : m_observer(observer), m_ready(ready)
    {
        // Every state of the device's queue, in the order the store got them.
        connect(store, &ContainerProvider::processingContainersChanged, this, [this, store] {
            m_processingSeen.append(store->processingContainers().join(QLatin1Char(',')));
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
        QFile catalogue(QStringLiteral(CORVANE_TEST_DATA_DIR "/journey/catalogue.json"));
        catalogue.open(QIODevice::ReadOnly);
        m_server->routeBody(
            QStringLiteral("/data.json"),
            catalogue.readAll().replace("@TERMS@", m_server->url("/codec.txt").toUtf8()),
            "application/json");
        m_server->routeBody(QStringLiteral("/codec.txt"), "Codec licence text, <b>plain</b>.",
                            "text/plain");

        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        registerIconFonts();
        Configmodel config = loadConfigFile(Assets::path(QStringLiteral("assets/config.yaml")));
        config.dataUrl = m_server->url("/data.json");
        config.versionUrl = m_server->url("/version.json");
        config.autoConnect = false;
        setAppConfig(config);

        bool ready = m_broker.start();
        ContainerService::setBrokerPort(m_broker.port());
        ready = ready && m_observer.connect(m_broker.port()) &&
                m_observer.subscribe("/corvane/install", 2);
        // Each install step takes this long on the device: long enough that
        // the fresh home screen is up before the queue moves on.
        m_simulator.setProgram(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane-device-sim"));
        m_simulator.setArguments({"--port", QString::number(m_broker.port()), "--step-ms", "800"});
        m_simulator.start();
        ready = ready && m_simulator.waitForStarted();

        m_app = std::make_unique<MyApp>();
        m_app->setExitHandler([](int) {});
        m_env = std::make_unique<JourneyEnv>(m_app->containerProvider(), &m_observer, ready);
        setQmlApp(m_app.get());
        setQmlStore(m_app->containerProvider());
        qmlRegisterSingletonInstance("CorvaneTest", 1, 0, "JourneyEnv", m_env.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("container"),
                                 new ContainerImageProvider(m_app->containerProvider()));
    }
    void cleanupTestCase()
    {
        ContainerService::instance().reset();
        m_simulator.terminate();
        m_simulator.waitForFinished(3000);
    }

private:
    MosquittoBroker m_broker;
    MqttTestClient m_observer;
    QProcess m_simulator;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<JourneyEnv> m_env;
};

QUICK_TEST_MAIN_WITH_SETUP(install_journey, Setup)

#include "setup.moc"
