/*
 * Checks the topic table that maps the device's topic names to rows, and the payload limit and
 * subscription list that go with it. The data rows pair a topic with the row id and limit it
 * should get; the other tests walk the table itself, so a new row is checked against its
 * neighbours without being listed here.
 */
#include "services/DeviceTopics.h"
#include "utils/Limits.h"

#include <QTest>

using namespace corvane;

// The topic table against the device's wire names: which row takes a topic and
// how much its payload may hold.
class TestDeviceTopics : public QObject
{
    Q_OBJECT
private slots:
    void lookup_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<int>("id"); // -1: no row
        QTest::addColumn<bool>("shortText");
        // The topic doubles as the data row's tag, so a failure names the topic at fault.
        const auto row = [](const char *topic, int id, bool shortText) {
            QTest::newRow(topic) << QString::fromUtf8(topic) << id << shortText;
        };
        row("/corvane/_ip", int(DeviceTopicId::Ip), false);
        // Some rows match by prefix: _ip also takes _ip/eth0, and _installed also takes
        // _installedx.
        row("/corvane/_ip/eth0", int(DeviceTopicId::Ip), false);
        row("/corvane/_online", int(DeviceTopicId::Online), true);
        row("/corvane/_authenticate", int(DeviceTopicId::Authenticate), true);
        row("/corvane/_installed", int(DeviceTopicId::Installed), false);
        row("/corvane/_installedx", int(DeviceTopicId::Installed), false);
        row("/corvane/_running", int(DeviceTopicId::Running), false);
        row("/corvane/_arch", int(DeviceTopicId::Arch), true);
        row("/corvane/_version", int(DeviceTopicId::Version), true);
        row("/corvane/_errors", int(DeviceTopicId::Errors), false);
        row("/corvane/_capabilities", int(DeviceTopicId::Capabilities), false);
        row("/corvane/_processing", int(DeviceTopicId::Processing), false);
        row("/corvane/_locked", int(DeviceTopicId::Locked), false);
        row("/corvane/_replication", int(DeviceTopicId::Replication), true);
        row("/corvane/_replication_source", int(DeviceTopicId::ReplicationSource), true);
        row("/corvane/_replication_enabled", int(DeviceTopicId::ReplicationEnabled), true);
        row("/corvane/_screens_available", int(DeviceTopicId::ScreensAvailable), false);
        row("/corvane/_screens_settings", int(DeviceTopicId::ScreensSettings), false);
        // The probe's topic is the literal text "null", and it has a row like the device's topics.
        row("null", int(DeviceTopicId::Probe), false);
        // Exact rows take nothing more than their name.
        row("/corvane/_replicationx", -1, false);
        row("/corvane/_screens_settings/x", -1, false);
        // A topic without a row still has a limit, the one for lists and maps, hence false in the
        // last column.
        row("/corvane/install", -1, false);
        row("/corvane/_other", -1, false);
        row("", -1, false);
    }
    void lookup()
    {
        QFETCH(QString, topic);
        QFETCH(int, id);
        QFETCH(bool, shortText);
        const DeviceTopic *row = findDeviceTopic(topic);
        QCOMPARE(row ? int(row->id) : -1, id);
        // The simulator's lookup agrees with the launcher's.
        QCOMPARE(findDeviceTopic(std::string_view(topic.toStdString())), row);
        QCOMPARE(payloadLimit(topic),
                 shortText ? limits::deviceShortText : limits::deviceListOrMap);
    }

    // At most one row matches any topic, so the table's order decides nothing.
    void noRowTakesAnothersName()
    {
        for (const DeviceTopic &row : deviceTopicTable) {
            for (const DeviceTopic &other : deviceTopicTable) {
                // If _replication matched by prefix, it would also take _replication_source, and
                // this check would fail.
                if (&row != &other)
                    QVERIFY2(!other.matches(row.name), row.name.data());
            }
            // Going from id back to name also catches two rows that share an id, since one id can
            // give only one of their names.
            QCOMPARE(deviceTopicName(row.id), row.name);
        }
    }

    void subscriptionsLeaveOutTheProbe()
    {
        const QStringList names = subscribedTopicNames();
        // The lookup data names 17 ids; without Probe 16 remain. The first and last names pin the
        // ends of the list.
        QCOMPARE(names.size(), 16);
        QCOMPARE(names.first(), QString("/corvane/_ip"));
        QCOMPARE(names.last(), QString("/corvane/_replication_enabled"));
        QVERIFY(!names.contains("null"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceTopics)
#include "test_device_topics.moc"
