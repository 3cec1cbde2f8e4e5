/*
 * Gives commands to a real ContainerProvider and checks what a separate MQTT subscriber receives
 * from the broker between them. One broker and one listener serve the whole run, while each case
 * builds its own store and points it at that broker. The listener is emptied before each case and
 * data row, so the message counts belong to that case alone. The authentication cases also depend
 * on timing: a press connects first and publishes after a wait, which startDeviceTest shortens to
 * 300 ms.
 */
#include "DebugCapture.h"
#include "DeviceTestStart.h"
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace corvane;
using namespace std::chrono_literals;

using Command = std::function<void(ContainerProvider &)>;
// Lets a std::function be a data column, so each row can carry the call it tests.
Q_DECLARE_METATYPE(Command)

// Every command's bytes as a subscriber on the broker receives them.
class TestDeviceCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<MosquittoBroker> broker;
    // Declared after the broker, so that it is also destroyed before it if cleanupTestCase hasn't
    // already done so.
    std::unique_ptr<MqttTestClient> listener;

    // The listener's wildcard also matches topics such as /corvane/_arch. Those starting with an
    // underscore after the prefix are dropped, so /corvane/install counts and a device report
    // doesn't.
    static QList<MqttTestClient::Received> commands(const MqttTestClient &client)
    {
        QList<MqttTestClient::Received> list;
        for (const auto &r : client.received())
            if (!r.topic.startsWith("/corvane/_"))
                list << r;
        return list;
    }

    // connect() only begins the attempt. Waiting for the store's own flag matters because commands
    // given without a connection are dropped, as nothingWithoutConnection checks.
    void connectStore(ContainerProvider &store)
    {
        store.containerService().connect();
        QTRY_VERIFY(store.device().connected());
    }

private slots:
    void initTestCase()
    {
        broker = std::make_unique<MosquittoBroker>();
        // Sets the shortened waits before any store exists, and the broker must be running before
        // its port can be used below.
        QVERIFY(startDeviceTest(*broker, 50ms));
        listener = std::make_unique<MqttTestClient>();
        QVERIFY(listener->connect(broker->port()));
        // A broker delivers at the lower of the publishing and subscribing QoS, so anything under
        // 2 here would make the received.qos checks fail.
        QVERIFY(listener->subscribe("/corvane/#", 2));
    }

    void init()
    {
        // The local-mode case replaces the global configuration. Setting the default again before
        // each case keeps that from leaking into the next one.
        setAppConfig(Configmodel{});
        listener->clear();
    }

    void cleanupTestCase()
    {
        // The client is closed while its broker still runs.
        listener.reset();
        broker.reset();
    }

    void wireBytes_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QByteArray>("payload");
        // An empty notice means that the command must raise none, not that its text goes
        // unchecked.
        QTest::addColumn<QString>("notice");

        QTest::newRow("install") << Command([](auto &s) {
            s.device().installContainers({"demo:latest", "tool:1.2"});
        }) << "/corvane/install" << QByteArray(R"(["demo:latest","tool:1.2"])")
                                 << "";
        QTest::newRow("remove") << Command([](auto &s) { s.device().removeContainers({"demo"}); })
                                << "/corvane/remove" << QByteArray(R"(["demo"])")
                                << "demo was removed.";
        // The flag picks the topic, true for start and false for stop; the payload is the same
        // list of names in both.
        QTest::newRow("start") << Command([](auto &s) { s.device().startOrStop({"demo"}, true); })
                               << "/corvane/start" << QByteArray(R"(["demo"])")
                               << "demo was started";
        QTest::newRow("stop") << Command([](auto &s) { s.device().startOrStop({"demo"}, false); })
                              << "/corvane/stop" << QByteArray(R"(["demo"])")
                              << "demo was stopped.";
        QTest::newRow("screens") << Command(
                                        [](auto &s) { s.device().screenChange("demo", "left"); })
                                 << "/corvane/screens" << QByteArray(R"({"demo":"left"})") << "";
        // The argument only sets "sdcard"; "install" is true in both replicate rows.
        QTest::newRow("replicate")
            << Command([](auto &s) { s.device().emmc_install(false); }) << "/corvane/replicate"
            << QByteArray(R"({"install":true,"sdcard":false})") << "";
        QTest::newRow("replicate sdcard")
            << Command([](auto &s) { s.device().emmc_install(true); }) << "/corvane/replicate"
            << QByteArray(R"({"install":true,"sdcard":true})") << "";
        // One byte per UTF-16 unit up to 255, two bytes low first above.
        QTest::newRow("latin-1 name") << Command([](auto &s) {
            // The accented letter is U+00E9, which fits in one byte and goes out as E9. UTF-8
            // would have sent C3 A9.
            s.device().installContainers({QString::fromUtf8("caf\u00e9")});
        }) << "/corvane/install" << QByteArray("[\"caf\xE9\"]")
                                      << "";
        // U+20AC is above 255 and becomes AC 20, while the digit after it stays one byte: the
        // width is chosen per character, not per string. With brackets and quotes that makes 7
        // bytes. The literal is split because the digit would otherwise be read as part of the
        // \x20 escape.
        QTest::newRow("wide name") << Command([](auto &s) {
            s.device().installContainers({QString::fromUtf8("\u20ac1")});
        }) << "/corvane/install"
                                   << QByteArray("[\"\xAC\x20"
                                                 "1\"]",
                                                 7)
                                   << "";
        // Quotes and backslashes are escaped in the JSON payload only; the notice shows the name
        // as it was given.
        QTest::newRow("escaped name")
            << Command([](auto &s) { s.device().removeContainers({"a\"b\\c"}); })
            << "/corvane/remove" << QByteArray("[\"a\\\"b\\\\c\"]") << "a\"b\\c was removed.";
        // An empty list is still published, as an empty JSON array.
        QTest::newRow("empty install") << Command([](auto &s) { s.device().installContainers({}); })
                                       << "/corvane/install" << QByteArray("[]") << "";
    }

    void wireBytes()
    {
        QFETCH(Command, command);
        QFETCH(QString, topic);
        QFETCH(QByteArray, payload);
        QFETCH(QString, notice);
        ContainerProvider store;
        useBroker(store.containerService(), *broker);
        connectStore(store);
        // Attached after connecting, so that only notices raised by the command are counted.
        QSignalSpy notices(&store.notices(), &Notices::sideNavMessage);
        command(store);
        QTRY_COMPARE(commands(*listener).size(), 1);
        const auto received = commands(*listener).first();
        QCOMPARE(received.topic, topic);
        QCOMPARE(received.payload, payload);
        QCOMPARE(received.qos, 2);
        if (notice.isEmpty()) {
            QCOMPARE(notices.count(), 0);
        } else {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.at(0).at(0).toString(), notice);
        }
        // Not retained: a subscriber arriving later finds nothing on the topic.
        MqttTestClient late;
        QVERIFY(late.connect(broker->port()));
        QVERIFY(late.subscribe(topic.toUtf8().constData()));
        // Absence can't be waited for, so a fixed pause gives a retained message time to arrive.
        QTest::qWait(100);
        QCOMPARE(late.count(), 0);
    }

    void nothingWithoutConnection()
    {
        ContainerProvider store;
        // The address and port are valid and only connect() is left out, so the missing connection
        // alone must hold the commands back.
        useBroker(store.containerService(), *broker);
        QSignalSpy notices(&store.notices(), &Notices::sideNavMessage);
        store.device().installContainers({"demo:latest"});
        store.device().removeContainers({"demo"});
        store.device().startOrStop({"demo"}, true);
        store.device().screenChange("demo", "left");
        store.device().emmc_install(true);
        QTest::qWait(200);
        QCOMPARE(commands(*listener).size(), 0);
        // removeContainers and startOrStop announce success when connected; here they must not
        // claim something that was never sent.
        QCOMPARE(notices.count(), 0);
    }

    void authenticationConnectsWaitsAndPublishes_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("pwd");
        QTest::newRow("ascii") << "dckr_pat_s3cret" << QByteArray("ZGNrcl9wYXRfczNjcmV0");
        // The token is encoded as UTF-8 first, unlike command payloads: its five characters become
        // 8 bytes and then 12 base64 characters.
        QTest::newRow("utf-8 then base64")
            << QString::fromUtf8("p\u00e4ss\u20ac") << QByteArray("cMOkc3Pigqw=");
        // An empty token doesn't stop the command; it is published with an empty "pwd".
        QTest::newRow("empty") << "" << QByteArray("");
    }

    void authenticationConnectsWaitsAndPublishes()
    {
        QFETCH(QString, token);
        QFETCH(QByteArray, pwd);
        ContainerProvider store;
        useBroker(store.containerService(), *broker);
        DebugCapture debug;
        // No connect() comes before this: the call itself sets the address, opens the connection
        // and publishes after the wait.
        store.device().authentication("abc", token, "127.0.0.1");
        // Checked without waiting, so both the store and its link must hold the new address when
        // the call returns.
        QCOMPARE(store.device().deviceIp(), std::optional<QString>("127.0.0.1"));
        QCOMPARE(store.containerService().ip(), QString("127.0.0.1"));
        QTRY_VERIFY(store.device().connected());
        QCOMPARE(commands(*listener).size(), 0); // waits before publishing
        QTRY_COMPARE(commands(*listener).size(), 1);
        const auto received = commands(*listener).first();
        QCOMPARE(received.topic, QString("/corvane/authenticate"));
        // Compared as bytes, so the key order user, pwd, ip is part of what is tested.
        QCOMPARE(received.payload,
                 QByteArray("{\"user\":\"abc\",\"pwd\":\"") + pwd + "\",\"ip\":\"127.0.0.1\"}");
        QCOMPARE(received.qos, 2);
        // Every string contains the empty one, so the log check would fail for the empty row.
        if (!token.isEmpty()) {
            // Neither the token nor its base64 form, which is trivially decoded, may appear in the
            // debug log.
            for (const QString &line : debug.lines()) {
                QVERIFY2(!line.contains(token), qPrintable(line));
                QVERIFY2(!line.contains(QString::fromLatin1(pwd)), qPrintable(line));
            }
        }
    }

    void authenticationReconnectsAnOpenConnection()
    {
        ContainerProvider store;
        useBroker(store.containerService(), *broker);
        connectStore(store);
        DebugCapture debug;
        store.device().authentication("abc", "t", "127.0.0.1");
        // There is no waiting here, so the old connection must be closed within the call. Only the
        // first three lines are compared, since the new connection may log more after them.
        QCOMPARE(
            debug.lines().filter("MQTT::").mid(0, 3),
            QStringList({"MQTT::Disconnecting", "MQTT::Disconnected", "MQTT::Exiting normally"}));
        QTRY_COMPARE(commands(*listener).size(), 1);
        QVERIFY(store.device().connected());
    }

    // Pressing "Authenticate" again while the first press still waits: only the
    // later press publishes, once, and with its own credentials.
    void laterPressCancelsTheWaitingOne_data()
    {
        QTest::addColumn<QString>("firstAddress");
        // Nothing listens on 127.0.0.2: the first press's connection never comes up.
        QTest::newRow("first device unreachable") << "127.0.0.2";
        QTest::newRow("same device twice") << "127.0.0.1";
    }

    void laterPressCancelsTheWaitingOne()
    {
        QFETCH(QString, firstAddress);
        ContainerProvider store;
        useBroker(store.containerService(), *broker);
        store.device().authentication("first", "first-token", firstAddress);
        // Called before the event loop runs again, so the first press is still waiting at this
        // point.
        store.device().authentication("second", "second-token", "127.0.0.1");
        // Both waits have the same length, so the first press's has run by the time
        // the second press's publication arrives, on the same connection, after it.
        QTRY_VERIFY(!commands(*listener).isEmpty());
        const auto received = commands(*listener);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().payload,
                 QByteArray(R"({"user":"second","pwd":"c2Vjb25kLXRva2Vu","ip":"127.0.0.1"})"));
    }

    // The credentials belong to the connection made for their address: when another
    // connection has replaced it during the wait, they are not sent on that one.
    void credentialsStayWithTheirConnection()
    {
        ContainerProvider store;
        useBroker(store.containerService(), *broker);
        store.device().authentication("abc", "t", "127.0.0.1");
        // Replaces the press's connection with one to the same broker. The address is therefore
        // identical, and only the connection itself tells the two apart.
        store.containerService().connect(); // a connection not made by the press
        bool waitOver = false;
        QTimer::singleShot(durations::authenticationWait, Qt::PreciseTimer, this,
                           [&waitOver] { waitOver = true; });
        // Both are needed: the wait must be over for a late publication to have gone out, and the
        // link must be up for the marker to be sent.
        QTRY_VERIFY(waitOver && store.device().connected());
        // A command after the wait: it arrives after anything the wait sent.
        store.device().installContainers({"marker:1"});
        QTRY_VERIFY(!commands(*listener).isEmpty());
        const auto received = commands(*listener);
        QCOMPARE(received.size(), 1);
        // The single message is the marker, so the waiting credentials were discarded.
        QCOMPARE(received.first().topic, QString("/corvane/install"));
    }

    void authenticationWithoutBrokerPublishesNothing()
    {
        ContainerProvider store;
        // useBroker is avoided because it would set a working port; the address comes from the
        // authentication call.
        store.containerService().setBrokerPort(1); // nothing listens there
        store.device().authentication("abc", "t", "127.0.0.1");
        // 300 ms of waiting plus 200 ms of margin, so a publication at the end of the wait would
        // have been seen.
        QTest::qWait(int(durations::authenticationWait.count()) + 200);
        QVERIFY(!store.device().connected());
        QCOMPARE(commands(*listener).size(), 0);
    }

    void authenticationInLocalModeOnlyPublishes()
    {
        Configmodel local;
        local.isLocal = true;
        // Set before the store is built, so that it starts in local mode; init() restores the
        // default for the next case.
        setAppConfig(local);
        ContainerProvider store;
        useBroker(store.containerService(), *broker);
        connectStore(store);
        DebugCapture debug;
        store.device().authentication("abc", "t", "10.1.2.3");
        QTRY_COMPARE(commands(*listener).size(), 1);
        QCOMPARE(commands(*listener).first().payload,
                 QByteArray(R"({"user":"abc","pwd":"dA==","ip":"10.1.2.3"})"));
        QVERIFY(debug.lines().filter("MQTT::").isEmpty()); // stayed on the same broker
        QVERIFY(store.device().connected());
    }
};

// Timers and sockets need an event loop, but no display is required.
QTEST_GUILESS_MAIN(TestDeviceCommands)
#include "test_device_commands.moc"
