#include "DebugCapture.h"
#include "DeviceSimulator.h"
#include "DeviceTestStart.h"
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "services/DeviceTopics.h"
#include "utils/Durations.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// Resident memory of this process in KiB.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

const char *const kFields[] = {"deviceIpAddresses",    "online",
                               "authenticated",        "installedContainers",
                               "runningContainers",    "deviceArch",
                               "deviceVersion",        "deviceCapabilities",
                               "processingContainers", "lockedContainers",
                               "replicationRunning",   "screensAvailable",
                               "screensSettings",      "replicationSource",
                               "replicationEnabled"};

} // namespace

// The broker dies and comes back twenty times while the simulator keeps
// publishing: the store must end with the device's last state, hold each
// topic once, hear each publication once, and not grow.
class TestDeviceChaos : public QObject
{
    Q_OBJECT

    MosquittoBroker broker;
    DeviceSimulator simulator;

private slots:
    void initTestCase()
    {
        durations::reconnectRetry = 50ms;
        durations::connackTimeout = 1000ms;
        QVERIFY(startDeviceTest(broker, 100ms));
        QVERIFY(simulator.start(broker.port(), 50, DeviceSimulator::Discovery::Hidden, true));
    }

    void cleanupTestCase() { simulator.stop(); }

    void brokerRestarts()
    {
        ContainerProvider store;
        // Files the device's last payloads, as read by an independent subscriber, at the end.
        ContainerProvider reference;
        ContainerService &service = store.containerService();
        // Every delivery of an errors message, counted beside the store's own handler.
        QHash<QString, int> deliveries;
        QObject::connect(&service, &ContainerService::messageReceived, this,
                         [&deliveries](const QString &topic, const QString &message) {
                             if (topic == topicName(DeviceTopicId::Errors))
                                 ++deliveries[message];
                         });
        useBroker(service, broker);
        service.setMaxConnectionAttempts(16777215);
        service.connect();
        QTRY_VERIFY_WITH_TIMEOUT(store.device().connected(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(store.device().deviceArch(), QString("arm64"), 10000);

        qint64 memoryAfterWarmUp = 0;
        for (int round = 0; round < 20; ++round) {
            // A command now and then, so the device publishes between the restarts.
            store.device().startOrStop({"demo"}, round % 2 == 0);
            broker.stop();
            QTRY_VERIFY_WITH_TIMEOUT(!store.device().connected(), 10000);
            QVERIFY(broker.start());
            QTRY_VERIFY_WITH_TIMEOUT(store.device().connected(), 10000);
            if (round == 4)
                memoryAfterWarmUp = residentKiB();
        }

        // A last command, then what the device holds now, read by an independent subscriber.
        MqttTestClient device;
        QVERIFY(device.connect(broker.port()));
        QVERIFY(device.subscribe("/corvane/#", 1));
        const auto lastState = [&device] {
            QHash<QString, QByteArray> last;
            for (const auto &r : device.received())
                if (r.topic.startsWith("/corvane/_"))
                    last.insert(r.topic, r.payload);
            return last;
        };
        QTRY_VERIFY_WITH_TIMEOUT(service.clientConnected(), 10000);
        // The device is back once its retained state is there.
        QTRY_VERIFY_WITH_TIMEOUT(lastState().contains("/corvane/_arch"), 10000);
        store.device().startOrStop({"demo"}, true);
        // The device's state as a fresh store files it.
        // The fields where the store differs from it, empty when none does.
        const auto differences = [&] {
            const auto last = lastState();
            if (!last.value("/corvane/_running").contains("demo"))
                return QStringList{"the last command not yet answered"};
            for (auto it = last.cbegin(); it != last.cend(); ++it)
                reference.device().onMessage(it.key(), QString::fromLatin1(it.value()));
            QStringList fields;
            for (const char *field : kFields) {
                if (store.property(field) != reference.property(field))
                    fields << QString::fromLatin1(field);
            }
            return fields;
        };
        QTRY_COMPARE_WITH_TIMEOUT(differences(), QStringList(), 15000);

        // Each topic held once by the connection that is up.
        const QStringList held = service.client()->subscriptions();
        QCOMPARE(QSet<QString>(held.cbegin(), held.cend()).size(), held.size());
        QCOMPARE(QSet<QString>(held.cbegin(), held.cend()),
                 QSet<QString>(subscribedTopicNames().cbegin(), subscribedTopicNames().cend()));
        // The store's handlers were connected once and never again on the way: one
        // report, one handling.
        {
            DebugCapture debug;
            emit service.connectingChanged(false);
            QCOMPARE(debug.count(QStringLiteral("Connecting status : false")), 1);
        }
        // One publication, one delivery: the second marker arrives after any repeat of the first.
        QVERIFY(device.publish("/corvane/_errors", R"(["marker one"])", false));
        QVERIFY(device.publish("/corvane/_errors", R"(["marker two"])", false));
        QTRY_COMPARE_WITH_TIMEOUT(deliveries.value(R"(["marker two"])"), 1, 10000);
        QCOMPARE(deliveries.value(R"(["marker one"])"), 1);

        // Fifteen more restarts after the warm-up left memory where it was.
        const qint64 growth = residentKiB() - memoryAfterWarmUp;
        QVERIFY2(growth < 8 * 1024, qPrintable(QString("grew by %1 KiB").arg(growth)));
    }
};

QTEST_GUILESS_MAIN(TestDeviceChaos)
#include "test_device_chaos.moc"
