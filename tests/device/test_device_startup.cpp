/*
 * Checks what connecting as configured does to a ContainerService, with one scenario compiled into
 * each executable. The local scenario starts a real broker, lets the service begin connecting,
 * then attaches a store and watches how the attempt ends. The other gives an empty address and
 * expects no client. Both set the application configuration before they create the service.
 */
#include "DebugCapture.h"
#include "MosquittoBroker.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "services/ServiceDiscovery.h"
#include "utils/UserEvent.h"

#include <QTest>

using namespace corvane;

// What connecting as configured does, as the root does it: before the store
// listens. Each configuration is its own executable.
class TestDeviceStartup : public QObject
{
    Q_OBJECT
private slots:
#if STARTUP_SCENARIO_LOCAL
    void localModeConnectsAtCreation()
    {
        MosquittoBroker broker;
        QVERIFY(broker.start());
        Configmodel config;
        config.isLocal = true;
        // With autoConnect off, the connection can only come from isLocal.
        config.autoConnect = false;
        setAppConfig(config);
        DebugCapture debug;

        ContainerService service;
        service.setBrokerPort(broker.port());
        service.connectAsConfigured();
        ServiceDiscovery discovery;
        UserEvent userEvent;
        // Locals are destroyed in reverse order, so the store goes before the three objects it was
        // built on.
        ContainerProvider store(service, discovery, userEvent);
        QCOMPARE(service.maxConnectionAttempts(), 16777215);
        QCOMPARE(service.ip(), QString("127.0.0.1"));
        QVERIFY(service.client());
        QTRY_VERIFY(store.device().connected());
        // The attempt began before the store listened: it hears only its end.
        QCOMPARE(debug.lines().filter("Connecting status"),
                 QStringList({"Connecting status : false"}));
        QVERIFY(!store.device().connecting());
    }
#else
    void autoConnectWithoutAddressMakesNoConnection()
    {
        Configmodel config;
        config.autoConnect = true;
        config.autoConnectTo = "";
        setAppConfig(config);
        ContainerService service;
        service.connectAsConfigured();
        QVERIFY(!service.client());
        QCOMPARE(service.maxConnectionAttempts(), 3);
        QCOMPARE(service.ip(), QString("127.0.0.1"));
    }
#endif
};

QTEST_GUILESS_MAIN(TestDeviceStartup)
#include "test_device_startup.moc"
