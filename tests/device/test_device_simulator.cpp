#include "DeviceSimulator.h"
#include "DeviceTestStart.h"
#include "MosquittoBroker.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "services/DeviceTopics.h"
#include "services/ServiceDiscovery.h"
#include "utils/Durations.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace std::chrono_literals;

// The store following corvane-device-sim through a real broker: state on
// connection, and the device's answers to every command.
class TestDeviceSimulator : public QObject
{
    Q_OBJECT

    MosquittoBroker broker;
    DeviceSimulator simulator;

private slots:
    void initTestCase()
    {
        // The test sends the probe itself once the state is in: a timer of its own
        // would race the retained architecture on a busy machine.
        QVERIFY(startDeviceTest(broker, std::chrono::hours(1)));
        QVERIFY(simulator.start(broker.port(), 200, DeviceSimulator::Discovery::Announced));
    }

    void cleanupTestCase() { simulator.stop(); }

    void storeFollowsTheDevice()
    {
        ContainerProvider store;
        useBroker(store.containerService(), broker);
        store.notices().noticeHostReady();
        QSignalSpy dialog(&store.notices(), &Notices::errorDialogRequested);
        QSignalSpy errors(&store.notices(), &Notices::errorsToShow);
        store.device().authentication("user", "token", "127.0.0.1");
        QTRY_VERIFY(store.device().connected());
        QTRY_COMPARE(store.device().deviceArch(), QString("arm64"));
        QTRY_VERIFY(store.device().authenticated());
        QCOMPARE(store.device().deviceVersion(), QString("3.0.0-sim"));
        QCOMPARE(store.device().installedContainers(), QStringList({"base", "demo"}));
        QCOMPARE(store.device().runningContainers(), QStringList({"base"}));
        QCOMPARE(store.device().lockedContainers(), QStringList({"base"}));
        QCOMPARE(store.device().deviceCapabilities(), QStringList({"display", "gpu"}));
        QCOMPARE(store.device().screensAvailable(), QStringList({"HDMI-1", "DSI-1"}));
        QCOMPARE(store.device().screensSettings(), QVariantMap({{"demo", "HDMI-1"}}));
        QVERIFY(store.device().online());
        QVERIFY(store.device().replicationEnabled());
        QVERIFY(!store.device().replicationRunning());
        QCOMPARE(store.device().replicationSource(), QString("/dev/mmcblk1"));
        QCOMPARE(store.device().deviceIpAddresses().size(), 1);
        emit store.containerService().messageReceived(topicName(topics::probe), "0");
        QCOMPARE(dialog.count(), 0);

        store.device().installContainers({"web:latest", "tool:1.0"});
        QTRY_COMPARE(store.device().processingContainers(), QStringList({"web", "tool"}));
        QTRY_COMPARE(store.device().processingContainers(), QStringList({"tool"}));
        QTRY_COMPARE(store.device().processingContainers(), QStringList());
        // The device sends the emptied queue and the new installed list as two
        // messages; the second may come in a later read.
        QTRY_COMPARE(store.device().installedContainers(),
                     QStringList({"base", "demo", "web", "tool"}));

        store.device().startOrStop({"web"}, true);
        QTRY_COMPARE(store.device().runningContainers(), QStringList({"base", "web"}));
        store.device().startOrStop({"web"}, false);
        QTRY_COMPARE(store.device().runningContainers(), QStringList({"base"}));
        store.device().screenChange("web", "DSI-1");
        QTRY_COMPARE(store.device().screensSettings().value("web").toString(), QString("DSI-1"));
        store.device().removeContainers({"tool"});
        QTRY_COMPARE(store.device().installedContainers(), QStringList({"base", "demo", "web"}));
        // Running, then idle a step later: on a busy machine both may come in
        // between two looks at the field, so its changes are counted instead.
        QSignalSpy replication(&store.device(), &Device::replicationRunningChanged);
        store.device().emmc_install(false);
        QTRY_COMPARE_WITH_TIMEOUT(replication.count(), 2, 5000);
        QVERIFY(!store.device().replicationRunning());

        // A command the device cannot honour comes back as an error text.
        QCOMPARE(errors.count(), 0);
        store.device().removeContainers({"base"});
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toStringList(),
                 QStringList({"base is locked and cannot be changed."}));

        store.device().authentication("user", "", "127.0.0.1");
        QTRY_VERIFY(store.device().connected());
        QTRY_COMPARE(errors.count(), 2);
        // The refusal follows its error text as a message of its own.
        QTRY_VERIFY(!store.device().authenticated());
    }

    // Found by the launcher's discovery on loopback under its instance name;
    // --name renames it and --no-dns-sd keeps it quiet.
    void foundByDiscovery()
    {
        durations::mdnsLookupTimeout = 500ms;
        QProcess second, quiet;
        for (auto [process, args] :
             {std::pair{&second, QStringList{"--port", "1", "--name", "Second Device"}},
              std::pair{&quiet, QStringList{"--port", "1", "--name", "Quiet", "--no-dns-sd"}}}) {
            process->setProgram(CORVANE_BINARY_DIR "/bin/corvane-device-sim");
            process->setArguments(args);
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->start();
            QVERIFY(process->waitForStarted());
        }
        QByteArray said;
        QTRY_VERIFY((said += second.readAll()).contains("announced as \"Second Device\""));

        ContainerProvider store;
        DiscoveryPass *pass = store.discoveryService().startPass();
        QSignalSpy done(pass, &DiscoveryPass::finished);
        QVERIFY(done.wait(15000));
        QVariantList devices = store.discovery().discoveredDevicesList();
        std::sort(devices.begin(), devices.end(), [](const QVariant &a, const QVariant &b) {
            return a.toMap().value("name").toString() < b.toMap().value("name").toString();
        });
        QCOMPARE(devices,
                 QVariantList({QVariantMap{{"name", "Corvane Simulator"}, {"address", "127.0.0.1"}},
                               QVariantMap{{"name", "Second Device"}, {"address", "127.0.0.1"}}}));
        for (QProcess *process : {&second, &quiet}) {
            process->terminate();
            process->waitForFinished(3000);
        }
    }
};

QTEST_GUILESS_MAIN(TestDeviceSimulator)
#include "test_device_simulator.moc"
