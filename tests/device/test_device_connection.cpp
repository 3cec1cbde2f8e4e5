/*
 * Drives ContainerService through connecting, refusal, loss and return of a broker, and compares
 * what it reports with what went over the wire. Every case gets a new service, whose signals are
 * written as strings into one list, so a comparison checks their order as well as their content.
 * Handlers also note when the connection came up and when the probe arrived, for the timing
 * checks. The wire side is read from mosquitto's log or, for a peer that never answers, from a
 * plain TCP server. Waits are global and shortened once for all cases.
 */
#include "DebugCapture.h"
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace corvane;
using namespace std::chrono_literals;

// The connection service against a real mosquitto (and, for the silent case,
// a TCP server that never answers).
class TestDeviceConnection : public QObject
{
    Q_OBJECT

    QStringList events; // "connecting:true", "connected:false", "message:<topic>=<text>"
    QElapsedTimer clock;
    // -1 means not seen yet. Zero is a possible clock reading, so tests ask for >= 0.
    qint64 connectedAt = -1;
    qint64 probeAt = -1;

    std::unique_ptr<ContainerService> m_service; // a fresh one per case
    ContainerService &service() { return *m_service; }

    // Has to run before connect(), which emits connecting:true before it returns. The connections
    // end with the service that sends the signals, so each new service needs this call again.
    void listen()
    {
        auto *s = m_service.get();
        connect(s, &ContainerService::connectingChanged, this,
                [this](bool v) { events << QStringLiteral("connecting:") + boolText(v); });
        connect(s, &ContainerService::connectedChanged, this, [this](bool v) {
            events << QStringLiteral("connected:") + boolText(v);
            if (v)
                connectedAt = clock.elapsed();
        });
        connect(s, &ContainerService::messageReceived, this,
                [this](const QString &topic, const QString &message) {
                    events << QStringLiteral("message:%1=%2").arg(topic, message);
                    // The probe shows up as a message on the topic "null" and not under the
                    // /corvane/ prefix.
                    if (topic == QLatin1String("null"))
                        probeAt = clock.elapsed();
                });
    }

    // The topics of the SUBSCRIBE packets the broker received, in order, each with its QoS.
    static QStringList subscribedTopics(const QStringList &log, int *packets)
    {
        // A log line announces each packet and tab-indented lines below it name the topics, for
        // example "/corvane/_ip (QoS 1)". Counting both tells sixteen packets with one topic each
        // from one packet with sixteen. The packet count restarts on each call, so QTRY macros can
        // repeat it.
        QStringList topics;
        *packets = 0;
        for (const QString &line : log) {
            if (line.startsWith(QLatin1String("Received SUBSCRIBE from")))
                ++*packets;
            else if (line.startsWith(QLatin1Char('\t')))
                topics << line.trimmed();
        }
        return topics;
    }

    // Written out: this is the wire, not the table it is made from.
    static QStringList expectedSubscriptions()
    {
        QStringList expected;
        for (const char *topic :
             {"/corvane/_ip", "/corvane/_online", "/corvane/_authenticate", "/corvane/_installed",
              "/corvane/_running", "/corvane/_arch", "/corvane/_version", "/corvane/_errors",
              "/corvane/_capabilities", "/corvane/_processing", "/corvane/_locked",
              "/corvane/_replication", "/corvane/_screens_available", "/corvane/_screens_settings",
              "/corvane/_replication_source", "/corvane/_replication_enabled"})
            expected << QLatin1String(topic) + QStringLiteral(" (QoS 1)");
        return expected;
    }

private slots:
    void initTestCase()
    {
        setAppConfig(Configmodel{});
        // Stops here with a clear reason instead of letting the broker cases fail one by one.
        QVERIFY2(!MosquittoBroker::program().isEmpty(), "mosquitto is not installed");
        durations::connackTimeout = 400ms;
        // The settling time and the probe delay run one after the other: 100 + 300 gives the 400
        // ms that the probe check expects as a minimum.
        durations::subscribeSettle = 100ms;
        durations::probeDelay = 300ms;
        durations::reconnectRetry = 100ms;
    }

    void init()
    {
        m_service = std::make_unique<ContainerService>();
        // Also drops anything the previous service reported after its broker, a local of that
        // case, had gone.
        events.clear();
        connectedAt = probeAt = -1;
        clock.start();
        listen();
    }

    void cleanup() { m_service.reset(); }

    void connectsSubscribesInOrderAndProbes()
    {
        MosquittoBroker broker;
        QVERIFY(broker.start());
        service().setBrokerPort(broker.port());
        DebugCapture debug;

        service().connect();
        QCOMPARE(events, QStringList({"connecting:true"})); // reported before connect returns
        // The probe is the last event expected, so once it is there the whole sequence can be
        // compared.
        QTRY_VERIFY(probeAt >= 0);
        QCOMPARE(events, QStringList({"connecting:true", "connecting:false", "connected:true",
                                      "message:null=0"}));
        QVERIFY(service().isConnected());
        QVERIFY(debug.count("MQTT::Connected") == 1);
        // Wait 1 s, then the probe 6 s later (both shortened here).
        QVERIFY2(probeAt - connectedAt >= 400, qPrintable(QString::number(probeAt - connectedAt)));

        int packets = 0;
        // The log is written by another process and can lag behind the client, hence the retry.
        QTRY_COMPARE(subscribedTopics(broker.log(), &packets).size(), 16);
        QCOMPARE(subscribedTopics(broker.log(), &packets), expectedSubscriptions());
        QCOMPARE(packets, 16); // one SUBSCRIBE per topic
        // A second subscribeTopics sends nothing the client already holds.
        service().subscribeTopics();
        // Gives repeated subscriptions time to reach the log before the count is checked again.
        QTest::qWait(200);
        QCOMPARE(subscribedTopics(broker.log(), &packets).size(), 16);
    }

    void connectPacketAndSilentBroker()
    {
        // Accepts TCP, reads CONNECT, never answers.
        QTcpServer silent;
        // Port 0 lets the system pick a free one.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket *> peers;
        QByteArray firstPacket;
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket *peer = silent.nextPendingConnection()) {
                peers << peer;
                // peer is captured by value because it changes with each turn of the loop. Bytes
                // are appended since the packet may arrive in pieces, and only from the first
                // connection, so retries don't add theirs.
                connect(peer, &QTcpSocket::readyRead, this, [&, peer] {
                    const QByteArray data = peer->readAll();
                    if (peer == peers.first())
                        firstPacket += data;
                });
            }
        });
        service().setBrokerPort(silent.serverPort());
        DebugCapture debug;
        service().setMaxConnectionAttempts(3);
        const qint64 started = clock.elapsed();
        service().connect();
        QTRY_VERIFY_WITH_TIMEOUT(events.contains("connecting:false"), 10000);
        const qint64 took = clock.elapsed() - started;
        // Three failed attempts count as one period of connecting. As the link was never up, no
        // connected:false is reported.
        QCOMPARE(events, QStringList({"connecting:true", "connecting:false"}));
        QCOMPARE(peers.size(), 3); // one TCP connection per attempt
        // Each attempt has to use its full 400 ms timeout, so three take at least 1200 ms.
        QVERIFY2(took >= 3 * 400, qPrintable(QString::number(took)));
        QVERIFY(debug.containsPrefix("Failed to connect to mqtt : "));
        QVERIFY(!service().isConnected());

        // MQTT 3.1.1, Clean Session only, keep-alive 5 s, empty client identifier.
        QCOMPARE(firstPacket.toHex(), QByteArray("100c00044d515454040200050000"));
        // The read handlers refer to peers and firstPacket, which are destroyed before the server
        // and its child sockets. Deleting the sockets here means no handler can run after that.
        qDeleteAll(peers);
    }

    void refusingBrokerIsTriedMaxAttemptsTimes()
    {
        MosquittoBroker broker(false);
        QVERIFY(broker.start());
        service().setBrokerPort(broker.port());
        DebugCapture debug;
        service().setMaxConnectionAttempts(3);
        service().connect();
        QTRY_VERIFY_WITH_TIMEOUT(events.contains("connecting:false"), 5000);
        QCOMPARE(events, QStringList({"connecting:true", "connecting:false"}));
        // The pair is the session flag and return code 5, not authorised. Three such answers for a
        // limit of 3 show that a refusal by the broker is retried, unlike a refused TCP
        // connection.
        QCOMPARE(
            broker.log().filter(QRegularExpression("^Sending CONNACK to .* \\(0, 5\\)")).size(), 3);
        const QString line = debug.lines().filter("Failed to connect to mqtt : ").value(0);
        QVERIFY2(line.contains("not authorised", Qt::CaseInsensitive), qPrintable(line));
    }

    void refusedTcpEndsAtOnce()
    {
        durations::connackTimeout = 20s; // must not be what ends it
        QTcpServer closed;
        // Listening briefly and then closing yields a port number that nothing is listening on.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const int port = closed.serverPort();
        closed.close();
        service().setBrokerPort(port);
        DebugCapture debug;
        // With this many attempts allowed, finishing within 5 s shows that a refused TCP
        // connection ends the series instead of being retried.
        service().setMaxConnectionAttempts(16777215);
        service().connect();
        QTRY_VERIFY_WITH_TIMEOUT(events.contains("connecting:false"), 5000);
        QCOMPARE(events, QStringList({"connecting:true", "connecting:false"}));
        QVERIFY(debug.containsPrefix("Failed to connect to mqtt : "));
        const QString line = debug.lines().filter("Failed to connect to mqtt : ").value(0);
        QVERIFY2(line.contains("refused", Qt::CaseInsensitive), qPrintable(line));
        // The duration is global, so later cases would otherwise inherit the 20 s.
        durations::connackTimeout = 400ms;
    }

    void payloadIsDecodedOneCharacterPerByte()
    {
        MosquittoBroker broker;
        QVERIFY(broker.start());
        service().setBrokerPort(broker.port());
        MqttTestClient device;
        QVERIFY(device.connect(broker.port()));
        // Published before the service connects, so it can only arrive as retained state once the
        // service subscribes. The two bytes are one letter in UTF-8 but must come out as two
        // characters, U+00C3 and U+00A9.
        QVERIFY(device.publish("/corvane/_version", QByteArray("\xC3\xA9", 2)));
        service().connect();
        QTRY_VERIFY(events.filter("message:/corvane/_version").size() == 1);
        // Takes everything after the first equals sign, which is the message text.
        const QString text = events.filter("message:/corvane/_version").first().section('=', 1);
        QCOMPARE(text.size(), 2);
        QCOMPARE(text.at(0).unicode(), 0xC3);
        QCOMPARE(text.at(1).unicode(), 0xA9);
    }

    void disconnectOnRequest()
    {
        MosquittoBroker broker;
        QVERIFY(broker.start());
        service().setBrokerPort(broker.port());
        service().connect();
        QTRY_VERIFY(service().isConnected());
        DebugCapture debug;
        events.clear();
        service().disconnect();
        // Compared without waiting: the loss must be reported before disconnect() returns.
        QCOMPARE(events, QStringList({"connected:false"}));
        QCOMPARE(
            debug.lines().filter("MQTT::"),
            QStringList({"MQTT::Disconnecting", "MQTT::Disconnected", "MQTT::Exiting normally"}));
        QVERIFY(!service().isConnected());
        QVERIFY(!service().clientConnected());
        // The local state alone doesn't prove a proper goodbye; the broker must have received the
        // DISCONNECT packet.
        QTRY_VERIFY(broker.log().filter("Received DISCONNECT").size() == 1);
    }

    void brokerRestartIsRejoinedWithSubscriptions()
    {
        MosquittoBroker broker;
        QVERIFY(broker.start());
        service().setBrokerPort(broker.port());
        service().connect();
        // Waiting for the probe and not just the connection keeps a late message:null=0 out of the
        // list cleared below.
        QTRY_VERIFY(probeAt >= 0);
        DebugCapture debug;
        events.clear();

        broker.stop();
        QTRY_COMPARE(events, QStringList({"connected:false"}));
        QVERIFY(debug.count("MQTT::AutoReconnect") == 1);
        QVERIFY(!service().isConnected());
        QTest::qWait(300); // a few refused attempts while it is down

        // The log goes on across the restart. Skipping the lines so far leaves out the first
        // sixteen subscriptions, so only those made after the return are counted.
        const int logBefore = int(broker.log().size());
        // The service isn't given a port again, so the broker has to come back on the same one.
        QVERIFY(broker.start());
        QTRY_VERIFY_WITH_TIMEOUT(events.contains("connected:true"), 10000);
        // An automatic return reports connecting:false but no connecting:true before it. Only
        // three entries are compared because messages may already follow.
        QCOMPARE(events.mid(0, 3),
                 QStringList({"connected:false", "connecting:false", "connected:true"}));
        QVERIFY(service().isConnected());

        // Every topic subscribed again, once, in order, on the new broker.
        int packets = 0;
        QTRY_COMPARE(subscribedTopics(broker.log().mid(logBefore), &packets).size(), 16);
        // The retry above stops as soon as sixteen are logged; the pause lets duplicates appear
        // before the exact comparison.
        QTest::qWait(200);
        QCOMPARE(subscribedTopics(broker.log().mid(logBefore), &packets), expectedSubscriptions());

        // And the subscriptions work: retained state published now arrives.
        MqttTestClient device;
        QVERIFY(device.connect(broker.port()));
        QVERIFY(device.publish("/corvane/_arch", "arm64"));
        QTRY_VERIFY(events.contains("message:/corvane/_arch=arm64"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceConnection)
#include "test_device_connection.moc"
