// Discovery against a real DNS-SD responder (python3-zeroconf) on loopback.
// Runs in the test's own network namespace: nothing is sent on a real interface.
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "services/MdnsClient.h"
#include "services/ServiceDiscovery.h"
#include "utils/Durations.h"
#include "utils/UserEvent.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <boost/json.hpp>

#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// The responder script, driven one JSON command per line.
class Responder
{
public:
    // Succeeds only once the script has printed "ready", so callers can send commands straight
    // away. The && keeps readLine from running when python3 could not be started at all.
    bool start()
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments({QStringLiteral(CORVANE_TEST_DATA_DIR "/responder.py")});
        // The script's stderr goes straight to the test's own stderr, which leaves stdout to carry
        // nothing but the replies that readLine takes in order.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        return m_process.waitForStarted() && readLine() == "ready";
    }
    ~Responder()
    {
        // Closing the channel gives the script end of input. It then has 10 seconds to exit by
        // itself before it is killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    // Sends one command and waits for its reply, so command and reply stay in step. Anything but
    // "ok" counts as failure, including the empty line readLine returns when no reply comes.
    bool command(const boost::json::object &command)
    {
        // The serialized JSON holds no raw line break, so the appended newline marks the end of
        // the command. The write is only buffered; the wait inside readLine pushes it out without
        // an event loop.
        m_process.write(QByteArray::fromStdString(boost::json::serialize(command)) + '\n');
        const QByteArray reply = readLine();
        if (reply != "ok")
            qWarning() << "responder:" << reply;
        return reply == "ok";
    }
    // Passes `op` on unchanged: the default adds a device, and changedAddressKeepsItsPlace uses
    // "update" to give a known name a new address. Empty lists are sent as empty arrays, which is
    // how the cases without TXT strings or addresses are made.
    bool registerDevice(const QString &name, const QStringList &txt, const QStringList &addresses,
                        const char *op = "register")
    {
        boost::json::array texts;
        for (const auto &text : txt)
            texts.emplace_back(text.toStdString());
        boost::json::array ips;
        for (const auto &address : addresses)
            ips.emplace_back(address.toStdString());
        return command(
            {{"op", op}, {"name", name.toStdString()}, {"txt", texts}, {"addresses", ips}});
    }

private:
    QByteArray readLine()
    {
        // Waits in slices of at most 100 ms, 300 times, so about 30 seconds in the worst case. A
        // slice also ends early when only part of a line has arrived, hence the canReadLine check
        // on each turn.
        for (int i = 0; i < 300 && !m_process.canReadLine(); ++i)
            m_process.waitForReadyRead(100);
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
};

// Everything the passes of runPasses announced, in order.
QList<DnsSDEntry> &announced()
{
    // One list shared by every pass of the process. init() empties it before each case, otherwise
    // counts such as the one in twoPassesFindingTheSameDeviceLeaveOneEntry would include earlier
    // cases.
    static QList<DnsSDEntry> entries;
    return entries;
}

// Starts `count` passes before waiting for the first, so that they overlap, then returns true once
// each has emitted finished. A pass that does not finish within 60 seconds of its wait gives
// false.
bool runPasses(ServiceDiscovery &discovery, int count = 1)
{
    // Held by shared_ptr because a QSignalSpy cannot be copied into a list.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (int i = 0; i < count; ++i) {
        // The connections are made after startPass has returned, so they see only what the pass
        // emits later from the event loop.
        DiscoveryPass *pass = discovery.startPass();
        QObject::connect(pass, &DiscoveryPass::discovered,
                         [](const DnsSDEntry &entry) { announced().append(entry); });
        spies.append(std::make_shared<QSignalSpy>(pass, &DiscoveryPass::finished));
    }
    for (const auto &spy : spies) {
        // While one spy waits, the event loop also drives the other passes, and one of them may
        // finish first. wait() reacts only to a new signal, so a spy that already holds one must
        // not wait again.
        if (spy->isEmpty() && !spy->wait(60000))
            return false;
    }
    return true;
}

// Gives the expected pairs the same type as discoveredDevices(), which QCOMPARE needs and a bare
// braced list would not have.
QList<std::pair<QString, QString>> devices(std::initializer_list<std::pair<QString, QString>> list)
{
    return QList<std::pair<QString, QString>>(list);
}

} // namespace

// Qt Test runs the slots in the order they are declared, with init() before and cleanup() after
// each one. A case that calls responder() therefore gets a new process with nothing registered,
// and a case that doesn't call it runs without one.
class TestDiscovery : public QObject
{
    Q_OBJECT

    std::unique_ptr<Responder> m_responder;

    // Started on first use: the failure test needs port 5353 to itself first.
    Responder &responder()
    {
        if (!m_responder) {
            m_responder = std::make_unique<Responder>();
            if (!m_responder->start())
                qFatal("the zeroconf responder did not start");
        }
        return *m_responder;
    }

private slots:
    void initTestCase() { durations::mdnsLookupTimeout = 1500ms; }

    void init() { announced().clear(); }

    // A fresh responder per case: unregistering leaves answers zeroconf has already
    // queued (sent up to half a second later), which the next case's pass would take
    // as devices on the network.
    void cleanup() { m_responder.reset(); }

    void clientSharesThePortWithoutPortReuse()
    {
        MdnsClient client;
        QVERIFY(client.start());
        // The options are read back from the kernel through the raw descriptor. `value` starts at
        // -1, so a call that wrote nothing could not pass for a 0 or a 1.
        const int fd = static_cast<int>(client.socketDescriptor());
        int value = -1;
        socklen_t length = sizeof(value);
        QCOMPARE(getsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &value, &length), 0);
        QCOMPARE(value, 1);
        QCOMPARE(getsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &value, &length), 0);
        QCOMPARE(value, 0);
        // mDNS packets are sent with an IP TTL of 255.
        QCOMPARE(getsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &value, &length), 0);
        QCOMPARE(value, 255);
        // The loopback interface has to be among the joined ones, since the responder of the later
        // cases is reached there.
        const auto joined = client.joinedInterfaces();
        QVERIFY(std::any_of(joined.begin(), joined.end(), [](const QNetworkInterface &iface) {
            return iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        }));
        // A second client, as an overlapping pass makes, binds the same port.
        MdnsClient second;
        // `client` is still open here, so this start succeeds only if both sockets share the port.
        QVERIFY(second.start());
    }

    // Emits the service's signal by hand, so no pass and no network are involved. The third signal
    // gives lab-7 a new address in its old place, and the fourth repeats what is stored for lab-8.
    // That makes four notifications but three changes.
    void storeKeepsFirstInsertionOrder()
    {
        ContainerProvider store;
        QSignalSpy notified(&store, &ContainerProvider::notified);
        QSignalSpy changed(&store.discovery(), &Discovery::discoveredDevicesChanged);
        ServiceDiscovery &discovery = store.discoveryService();
        emit discovery.deviceDiscovered({"lab-7", "10.0.0.7"});
        emit discovery.deviceDiscovered({"lab-8", "10.0.0.8"});
        emit discovery.deviceDiscovered({"lab-7", "10.0.0.70"});
        emit discovery.deviceDiscovered({"lab-8", "10.0.0.8"});
        QCOMPARE(store.discovery().discoveredDevices(),
                 devices({{"lab-7", "10.0.0.70"}, {"lab-8", "10.0.0.8"}}));
        QCOMPARE(notified.count(), 4); // every discovery notifies
        QCOMPARE(changed.count(), 3);  // the field's signal only on a real change
        // The same data as a list of maps; entry 0 must show the replaced address as well.
        QCOMPARE(
            store.discovery().discoveredDevicesList().value(0).toMap().value("address").toString(),
            QStringLiteral("10.0.0.70"));
        QCOMPARE(DnsSDEntry({"lab-7", "10.0.0.7"}).toString(), QStringLiteral("lab-7:10.0.0.7"));
    }

    void namesAndMarker_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("name");
        QTest::newRow("instance") << "lab-7._device_info._tcp.local"
                                  << "lab-7";
        // The service suffix is removed with its leading dot wherever it occurs, not just at the
        // end: "a" and ".b" remain and give "a.b".
        QTest::newRow("every occurrence") << "a._device_info._tcp.local.b._device_info._tcp.local"
                                          << "a.b";
        QTest::newRow("other service") << "lab-7._http._tcp.local"
                                       << "lab-7._http._tcp.local";
        QTest::newRow("utf-8") << "Gerät 1._device_info._tcp.local"
                               << "Gerät 1";
    }
    void namesAndMarker()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, name);
        QCOMPARE(discovery::instanceName(dns::Name::fromText(fullName.toStdString())), name);

        // The empty string is dropped and each remaining one is followed by a newline, so three
        // strings become two lines.
        dns::Record txt;
        txt.texts = {"", "tolvex.corvane=1", "b"};
        QCOMPARE(discovery::txtText(txt), QStringLiteral("tolvex.corvane=1\nb\n"));
        dns::Record other;
        // Here the marker is the second string, which does not count. One marked record among
        // several is enough, even when it is not the first, and no records at all means unmarked.
        other.texts = {"x", "tolvex.corvane"};
        QVERIFY(!discovery::isMarked({other}));
        QVERIFY(discovery::isMarked({other, txt}));
        QVERIFY(!discovery::isMarked({}));
    }

    // `gone` is destroyed while the discovery lives on. If its connection outlived it, the emit
    // below would call into a dead object. The three shared objects are declared first so that
    // they outlive both stores.
    void releasedStoreIsNotCalled()
    {
        // One discovery, as the root hands it to each store it makes.
        ContainerService link;
        ServiceDiscovery discovery;
        UserEvent userEvent;
        {
            ContainerProvider gone(link, discovery, userEvent);
        }
        ContainerProvider store(link, discovery, userEvent);
        emit discovery.deviceDiscovered({"lab-9", "10.0.0.9"});
        QCOMPARE(store.discovery().discoveredDevices(), devices({{"lab-9", "10.0.0.9"}}));
    }

    void passEndsSilentlyWhenThePortIsTaken()
    {
        QVERIFY(!m_responder); // port 5353 must be free of sharers
        // An exclusive bind makes the client's own bind fail, although that client is willing to
        // share the port.
        QUdpSocket blocker;
        QVERIFY(blocker.bind(QHostAddress::AnyIPv4, MdnsClient::port,
                             QAbstractSocket::DontShareAddress));
        ContainerProvider store;
        // An entry from before the pass shows that a failed pass leaves the list as it was. The
        // pass must still emit finished, or runPasses would return false.
        store.discovery().addDiscoveredDevice("lab-7", "10.0.0.7");
        QVERIFY(runPasses(store.discoveryService()));
        QVERIFY(announced().isEmpty());
        QCOMPARE(store.discovery().discoveredDevices(), devices({{"lab-7", "10.0.0.7"}}));
    }

    void announcesMarkedDevicesWithAnIpv4Address()
    {
        struct Row
        {
            QString name;
            QStringList txt;
            QStringList addresses;
            QString expected; // empty: not announced
        };
        // Two addresses are checked with the bare responder: zeroconf orders records by hash.
        const QList<Row> rows = {
            {"lab-7", {"tolvex.corvane=1"}, {"10.0.0.7"}, "10.0.0.7"},
            {"bare-marker", {"tolvex.corvane"}, {"10.0.0.8"}, "10.0.0.8"},
            {"after-empty-string", {"", "tolvex.corvane"}, {"10.0.0.9"}, "10.0.0.9"},
            {"unmarked", {"other.vendor=1"}, {"10.0.2.1"}, ""},
            {"marker-not-first", {"x=1", "tolvex.corvane"}, {"10.0.2.2"}, ""},
            {"upper-case-marker", {"TOLVEX.CORVANE"}, {"10.0.2.3"}, ""},
            {"no-txt", {}, {"10.0.2.4"}, ""},
            {"ipv6-only", {"tolvex.corvane=1"}, {"fd00::7"}, ""},
            {"no-address", {"tolvex.corvane=1"}, {}, ""},
        };
        // Everything is registered before the single pass, so marked and unmarked devices answer
        // side by side.
        for (const auto &row : rows)
            QVERIFY2(responder().registerDevice(row.name, row.txt, row.addresses),
                     qPrintable(row.name));

        ContainerProvider store;
        QVERIFY(runPasses(store.discoveryService()));
        for (const auto &row : rows) {
            const auto found =
                std::find_if(store.discovery().discoveredDevices().begin(),
                             store.discovery().discoveredDevices().end(),
                             [&row](const auto &device) { return device.first == row.name; });
            // A device that was not found reads as an empty address, which is just what the rows
            // that must not be announced expect.
            const QString address =
                found == store.discovery().discoveredDevices().end() ? "" : found->second;
            QVERIFY2(address == row.expected, qPrintable(row.name + ": got \"" + address +
                                                         "\", want \"" + row.expected + "\""));
        }
        // Three rows expect an address. The size also catches entries stored under a name that is
        // in no row, which the loop above would miss.
        QCOMPARE(store.discovery().discoveredDevices().size(), 3);
        for (const auto &entry : std::as_const(announced()))
            QVERIFY2(!entry.name.contains("_device_info"), qPrintable(entry.toString()));
    }

    void twoPassesFindingTheSameDeviceLeaveOneEntry()
    {
        QVERIFY(responder().registerDevice("twin", {"tolvex.corvane=1"}, {"10.0.4.1"}));
        ContainerProvider store;
        // Overlapping passes, each with its own client on the shared port.
        QVERIFY(runPasses(store.discoveryService(), 2));
        // Both passes announce the device, so the single entry comes from the store, which keeps
        // one per name.
        QCOMPARE(announced().size(), 2);
        QCOMPARE(store.discovery().discoveredDevices(), devices({{"twin", "10.0.4.1"}}));
    }

    void changedAddressKeepsItsPlace()
    {
        QVERIFY(responder().registerDevice("first", {"tolvex.corvane=1"}, {"10.0.5.1"}));
        QVERIFY(responder().registerDevice("second", {"tolvex.corvane=1"}, {"10.0.5.2"}));
        ContainerProvider store;
        QVERIFY(runPasses(store.discoveryService()));
        QCOMPARE(store.discovery().discoveredDevices().size(), 2);
        // Which of the two answers first is not fixed, so the order is read from the store instead
        // of assumed. The device in front is then changed: had it been removed and added again, it
        // would now be at index 1.
        const QString before = store.discovery().discoveredDevices().at(0).first;
        const QString after = store.discovery().discoveredDevices().at(1).first;

        QVERIFY(responder().registerDevice(before, {"tolvex.corvane=1"}, {"10.0.5.9"}, "update"));
        QVERIFY(runPasses(store.discoveryService()));
        QCOMPARE(store.discovery().discoveredDevices().size(), 2);
        QCOMPARE(store.discovery().discoveredDevices().at(0),
                 std::make_pair(before, QStringLiteral("10.0.5.9")));
        QCOMPARE(store.discovery().discoveredDevices().at(1).first, after);
    }

    // A responder that sends no additional records: each lookup asks on its own,
    // and an instance is taken only once the previous one is fully handled. The
    // last A record received wins, in one packet or in two.
    void asksForEachRecordInTurn()
    {
        responder(); // the zeroconf responder stays on the port, with nothing registered
        QProcess bare;
        bare.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bare.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(CORVANE_TEST_DATA_DIR "/bare_responder.py"), QStringLiteral(R"([
                        {"name": "alpha", "txt": ["tolvex.corvane=1"], "addresses": ["10.0.6.1"]},
                        {"name": "beta", "txt": ["tolvex.corvane=1"],
                         "addresses": ["10.0.6.2", "10.0.6.3"], "separate": true},
                        {"name": "gamma", "txt": ["tolvex.corvane=1"],
                         "addresses": ["10.0.6.5", "10.0.6.4"]}])")});
        QVERIFY(bare.waitForReadyRead(30000));
        QCOMPARE(bare.readLine().trimmed(), QByteArray("ready"));

        ContainerProvider store;
        QVERIFY(runPasses(store.discoveryService()));
        // beta's last address is its higher one and gamma's its lower one, so neither "first
        // received" nor "highest" would give this result.
        QCOMPARE(store.discovery().discoveredDevices(),
                 devices({{"alpha", "10.0.6.1"}, {"beta", "10.0.6.3"}, {"gamma", "10.0.6.4"}}));

        // The output is read once the process has ended, so no line is still on its way. "ready"
        // was consumed above, which leaves only the questions.
        bare.kill();
        bare.waitForFinished();
        const QList<QByteArray> asked = bare.readAllStandardOutput().trimmed().split('\n');
        // One PTR question, then three for each of the three instances: ten lines in all. The
        // exact match also rules out repeated questions, and any question about beta before
        // alpha's A record was asked for.
        QCOMPARE(asked, QList<QByteArray>({
                            "asked PTR _device_info._tcp.local",
                            "asked SRV alpha._device_info._tcp.local",
                            "asked TXT alpha._device_info._tcp.local",
                            "asked A alpha.local",
                            "asked SRV beta._device_info._tcp.local",
                            "asked TXT beta._device_info._tcp.local",
                            "asked A beta.local",
                            "asked SRV gamma._device_info._tcp.local",
                            "asked TXT gamma._device_info._tcp.local",
                            "asked A gamma.local",
                        }));
    }
};

// Sockets and QSignalSpy::wait need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDiscovery)
#include "test_discovery.moc"
