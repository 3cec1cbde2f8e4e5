/*
 * Feeds topic and payload pairs to a ContainerProvider and checks which device fields, signals and
 * debug lines come out. Most tests call onMessage directly and check the result as soon as it
 * returns; others emit the link's messageReceived, which is held for the next turn of the event
 * loop, or publish through a local broker and wait. A dataChanged of the catalogue's model stands
 * for a status pass, and notified for the store's own report. Every test body builds its own
 * store, but the durations set by the broker tests are shared and stay changed for whatever runs
 * after them.
 */
#include "DebugCapture.h"
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"
#include "utils/Limits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace std::chrono_literals;

// How the store files device messages, what it does with bad ones, and the
// connection reports. Direct calls for the rules, a real broker for the road.
class TestDeviceMessages : public QObject
{
    Q_OBJECT

    // One entry, put in the cart after the load's status pass: the next pass
    // gives it the architecture message (no device offers riscv64), so that
    // pass shows as one dataChanged of its row.
    static void giveCatalogue(ContainerProvider &store)
    {
        std::vector<std::unique_ptr<ContainerModel>> entries;
        auto entry = std::make_unique<ContainerModel>();
        entry->name = QStringLiteral("demo");
        // The architecture must stay one that no test using this catalogue reports. Those tests
        // send arm64 and amd64; a match would leave the row without a message to gain.
        entry->arch = {QStringLiteral("riscv64")};
        entries.push_back(std::move(entry));
        store.catalogue().setCatalogue(std::move(entries));
        // Comes last on purpose: only a pass that runs after this line finds the entry both loaded
        // and in the cart, which leaves one row change for the message under test to cause.
        store.cart().addToCart(QStringLiteral("demo"));
    }

    static QVariant prop(const ContainerProvider &store, const QString &name)
    {
        // Goes through Qt's property system, so the name must be that of the declared property. An
        // unknown name gives an invalid QVariant rather than an error. The UTF-8 temporary lives
        // to the end of the full expression, so the pointer is valid during the call.
        return store.device().property(name.toUtf8().constData());
    }

    static QVariantList ip(std::initializer_list<std::pair<const char *, const char *>> members)
    {
        // A list of small maps, not one map from interface to address: QVariantMap sorts by key,
        // so it would put eth0 before wlan0 and lose the order in which the device sent them.
        QVariantList list;
        for (const auto &[name, value] : members)
            list << QVariantMap{{"name", name}, {"value", value}};
        return list;
    }

private slots:
    // QtTest runs this once before the first test, so every store is built with a
    // default-constructed configuration in place.
    void initTestCase() { setAppConfig(Configmodel{}); }

    // QtTest pairs this with topicTable by the _data suffix and runs that test once per row, each
    // time with a new store. The value column is a QVariant because the fields are of different
    // types: bool, text, list and map.
    void topicTable_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // Wraps the list in a QVariant explicitly, because QtTest checks at run time that what is
        // streamed into a row has exactly the column's type. The other rows spell out QVariant for
        // the same reason.
        const auto list = [](std::initializer_list<const char *> l) {
            QStringList s;
            for (auto *t : l)
                s << t;
            return QVariant(s);
        };
        QTest::newRow("installed") << "/corvane/_installed"
                                   << R"(["a","b"])"
                                   << "installedContainers" << list({"a", "b"});
        QTest::newRow("running") << "/corvane/_running"
                                 << R"(["a"])"
                                 << "runningContainers" << list({"a"});
        QTest::newRow("capabilities") << "/corvane/_capabilities"
                                      << R"(["gpu","can"])"
                                      << "deviceCapabilities" << list({"gpu", "can"});
        // wlan0 is sent first although it sorts after eth0, so a reader that went through sorted
        // keys would swap the two and fail this row.
        QTest::newRow("ip in device order")
            << "/corvane/_ip"
            << R"({"wlan0":"10.0.0.2","eth0":"192.168.1.5"})"
            << "deviceIpAddresses"
            << QVariant(ip({{"wlan0", "10.0.0.2"}, {"eth0", "192.168.1.5"}}));
        QTest::newRow("online") << "/corvane/_online"
                                << R"({"online":true})"
                                << "online" << QVariant(true);
        // For the online topic a missing member reads as false, and so does null in the next row.
        // That is not the same as a wrong type: a text value there is refused and the earlier
        // value stays, as the bad-payload table shows.
        QTest::newRow("online empty object") << "/corvane/_online"
                                             << "{}"
                                             << "online" << QVariant(false);
        QTest::newRow("online null") << "/corvane/_online"
                                     << R"({"online":null})"
                                     << "online" << QVariant(false);
        QTest::newRow("authenticated") << "/corvane/_authenticate"
                                       << R"({"authenticated":true})"
                                       << "authenticated" << QVariant(true);
        QTest::newRow("arch") << "/corvane/_arch"
                              << "arm64"
                              << "deviceArch" << QVariant("arm64");
        // The same message as the row above, checked on a second field: one architecture text
        // fills both deviceArch and a list of one element.
        QTest::newRow("arch list") << "/corvane/_arch"
                                   << "arm64"
                                   << "deviceArchitectures" << list({"arm64"});
        QTest::newRow("version") << "/corvane/_version"
                                 << "2.1.0"
                                 << "deviceVersion" << QVariant("2.1.0");
        // Names are cut at the first colon: "demo:1.0" gives "demo", "tool" has none and stays
        // whole, and "x:y:z" gives "x", not "x:y".
        QTest::newRow("processing names") << "/corvane/_processing"
                                          << R"(["demo:1.0","tool","x:y:z"])"
                                          << "processingContainers" << list({"demo", "tool", "x"});
        QTest::newRow("locked") << "/corvane/_locked"
                                << R"(["base"])"
                                << "lockedContainers" << list({"base"});
        QTest::newRow("replication running") << "/corvane/_replication"
                                             << "running"
                                             << "replicationRunning" << QVariant(true);
        // The text is compared with regard to case. "Running" is not malformed; it simply counts
        // as not running.
        QTest::newRow("replication Running") << "/corvane/_replication"
                                             << "Running"
                                             << "replicationRunning" << QVariant(false);
        QTest::newRow("replication source") << "/corvane/_replication_source"
                                            << "sd"
                                            << "replicationSource" << QVariant("sd");
        QTest::newRow("replication enabled") << "/corvane/_replication_enabled"
                                             << "true"
                                             << "replicationEnabled" << QVariant(true);
        // As with the replication state, only the exact text "true" switches this on; "True" reads
        // as false.
        QTest::newRow("replication enabled True") << "/corvane/_replication_enabled"
                                                  << "True"
                                                  << "replicationEnabled" << QVariant(false);
        QTest::newRow("screens available") << "/corvane/_screens_available"
                                           << R"(["left","right"])"
                                           << "screensAvailable" << list({"left", "right"});
        QTest::newRow("screens settings")
            << "/corvane/_screens_settings"
            << R"({"demo":"left"})"
            << "screensSettings" << QVariant(QVariantMap{{"demo", "left"}});
        // Up to the limit a payload is taken.
        QTest::newRow("version at limit")
            << "/corvane/_version" << QString(qsizetype(limits::deviceShortText), 'v')
            << "deviceVersion" << QVariant(QString(qsizetype(limits::deviceShortText), 'v'));
        // Prefix topics match by their beginning; the replication ones only exactly.
        QTest::newRow("installed prefix") << "/corvane/_installed/extra"
                                          << R"(["p"])"
                                          << "installedContainers" << list({"p"});
        // Exact matching matters here because "/corvane/_replication" is also the beginning of the
        // _replication_source and _replication_enabled topics. Matched by prefix, a source such as
        // "sd" would be read as a running state. The row still expects a status pass, since the
        // topic lies under /corvane/.
        QTest::newRow("replication not a prefix") << "/corvane/_replicationX"
                                                  << "running"
                                                  << "replicationRunning" << QVariant(false);
        // Latin-1 text as it arrived: JSON is read over the decoded characters.
        QTest::newRow("latin-1 in array")
            << "/corvane/_installed" << QString::fromLatin1("[\"caf\xC3\xA9\"]")
            << "installedContainers" << QVariant(QStringList{QString::fromLatin1("caf\xC3\xA9")});
    }

    void topicTable()
    {
        QFETCH(QString, topic);
        QFETCH(QString, message);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        ContainerProvider store;
        giveCatalogue(store);
        // Created after giveCatalogue, so that changes made by loading the entry and filling the
        // cart are not counted with those of the message.
        QSignalSpy statusPasses(store.catalogue().containersModel(),
                                &QAbstractItemModel::dataChanged);
        QSignalSpy notified(&store, &ContainerProvider::notified);
        // A direct call has done all its work when it returns, which is why the checks below need
        // no event loop.
        store.device().onMessage(topic, message);
        QCOMPARE(prop(store, field), value);
        QCOMPARE(statusPasses.count(), 1);
        QCOMPARE(notified.count(),
                 topic == "/corvane/_arch" ? 2 : 1); // the filters notify on their own
    }

    void onlineWritesItsDebugLine()
    {
        ContainerProvider store;
        // Capturing starts after the store is built, so lines written during construction cannot
        // get into the comparison.
        DebugCapture debug;
        store.device().onMessage("/corvane/_online", "{}");
        store.device().onMessage("/corvane/_online", R"({"online":true})");
        // The filter looks for a piece of text and minds case, so a line that holds only the
        // lower-case topic name would not match. An empty object writes false, just as it files
        // false.
        QCOMPARE(debug.lines().filter("Online"), QStringList({"Online : false", "Online : true"}));
    }

    void archRunsFiltersThenStatusPass()
    {
        ContainerProvider store;
        giveCatalogue(store);
        // Both signals write into one list, because two spies would give the counts but not which
        // signal came first.
        QStringList order;
        connect(&store, &ContainerProvider::notified, this, [&] { order << "notified"; });
        connect(store.catalogue().containersModel(), &QAbstractItemModel::dataChanged, this,
                [&] { order << "status"; });
        // amd64 is not the entry's riscv64, so the pass has a message to give the row and shows up
        // as a single "status".
        store.device().onMessage("/corvane/_arch", "amd64");
        // The filters notify on their own, then the status pass, then the message's notification.
        QCOMPARE(order, QStringList({"notified", "status", "notified"}));
    }

    // Each row holds a good payload and then a bad one for the same topic. The good one sets a
    // value that is neither empty nor false, so a field wrongly cleared by the bad one would show.
    void badPayloadKeepsEarlierValue_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("field");
        const char *arrays[][2] = {{"/corvane/_installed", "installedContainers"},
                                   {"/corvane/_running", "runningContainers"},
                                   {"/corvane/_capabilities", "deviceCapabilities"},
                                   {"/corvane/_processing", "processingContainers"},
                                   {"/corvane/_locked", "lockedContainers"},
                                   {"/corvane/_screens_available", "screensAvailable"}};
        // The six topics that carry a list of texts share the same four faults, which makes 24
        // rows.
        for (const auto &[topic, field] : arrays) {
            // Drops the nine characters of "/corvane/", so "/corvane/_installed" gives rows named
            // "_installed not json" and so on.
            const QString name = QString::fromLatin1(topic).mid(9);
            QTest::addRow("%s not json", qPrintable(name)) << topic << R"(["a"])"
                                                           << "[a" << field;
            QTest::addRow("%s object", qPrintable(name)) << topic << R"(["a"])"
                                                         << R"({"a":1})" << field;
            // One wrong element refuses the whole list: after ["b",2] the field still holds "a",
            // not a shortened list with "b".
            QTest::addRow("%s non-text element", qPrintable(name)) << topic << R"(["a"])"
                                                                   << R"(["b",2])" << field;
            // An empty payload is malformed, not a way to send an empty list.
            QTest::addRow("%s empty", qPrintable(name)) << topic << R"(["a"])"
                                                        << "" << field;
        }
        QTest::newRow("ip not json") << "/corvane/_ip"
                                     << R"({"eth0":"1.2.3.4"})"
                                     << "nope"
                                     << "deviceIpAddresses";
        QTest::newRow("ip array") << "/corvane/_ip"
                                  << R"({"eth0":"1.2.3.4"})"
                                  << R"(["x"])"
                                  << "deviceIpAddresses";
        // Null and a missing member mean false for this topic, but a value of another type is
        // refused, so online stays true.
        QTest::newRow("online text") << "/corvane/_online"
                                     << R"({"online":true})"
                                     << R"({"online":"yes"})"
                                     << "online";
        QTest::newRow("online array") << "/corvane/_online"
                                      << R"({"online":true})"
                                      << "[true]"
                                      << "online";
        // Stricter than the online topic: there {} reads as false, here a missing member is
        // malformed and the device stays authenticated.
        QTest::newRow("authenticate missing") << "/corvane/_authenticate"
                                              << R"({"authenticated":true})"
                                              << "{}"
                                              << "authenticated";
        // Numbers are not converted, so 1 does not stand for true.
        QTest::newRow("authenticate number") << "/corvane/_authenticate"
                                             << R"({"authenticated":true})"
                                             << R"({"authenticated":1})"
                                             << "authenticated";
        QTest::newRow("authenticate not json") << "/corvane/_authenticate"
                                               << R"({"authenticated":true})"
                                               << "true}"
                                               << "authenticated";
        // An empty array is valid JSON but not an object, so it must not be taken as "no settings"
        // and clear the map.
        QTest::newRow("screens settings array") << "/corvane/_screens_settings"
                                                << R"({"a":"left"})"
                                                << "[]"
                                                << "screensSettings";
        // Nested deeper than the reader allows: refused, not walked.
        QTest::newRow("installed nested deep")
            << "/corvane/_installed"
            << R"(["a"])" << QString(100000, '[') + QString(100000, ']') << "installedContainers";
        // Over the topic's size limit: the earlier value stays.
        const QString overShort(qsizetype(limits::deviceShortText + 1), 'x');
        // One character more than the limit. Together with the "version at limit" row this pins
        // the border: deviceShortText characters are taken, deviceShortText + 1 are refused.
        QTest::newRow("arch over limit") << "/corvane/_arch"
                                         << "arm64" << overShort << "deviceArch";
        QTest::newRow("version over limit") << "/corvane/_version"
                                            << "2.1.0" << overShort << "deviceVersion";
        QTest::newRow("replication source over limit") << "/corvane/_replication_source"
                                                       << "sd" << overShort << "replicationSource";
        // The payload is well-formed and says false, so only its size can be the reason to refuse
        // it. Were the size not checked, online would turn false and the row would fail.
        QTest::newRow("online over limit") << "/corvane/_online"
                                           << R"({"online":true})"
                                           << "{\"online\":false,\"pad\":\"" + overShort + "\"}"
                                           << "online";
        // The text alone is as long as the limit; the two brackets and two quotes bring the
        // payload to four characters over. It is otherwise a valid list, so its size is its only
        // fault.
        const QString overList = "[\"" + QString(qsizetype(limits::deviceListOrMap), 'x') + "\"]";
        QTest::newRow("installed over limit") << "/corvane/_installed"
                                              << R"(["a"])" << overList << "installedContainers";
        QTest::newRow("screens settings over limit")
            << "/corvane/_screens_settings"
            << R"({"a":"left"})"
            << "{\"a\":\"" + QString(qsizetype(limits::deviceListOrMap), 'x') + "\"}"
            << "screensSettings";
    }

    void badPayloadKeepsEarlierValue()
    {
        QFETCH(QString, topic);
        QFETCH(QString, good);
        QFETCH(QString, bad);
        QFETCH(QString, field);
        ContainerProvider store;
        giveCatalogue(store);
        store.device().onMessage(topic, good);
        // Read back from the store instead of being written in the table, so the rows need no
        // typed column for the expected value.
        const QVariant before = prop(store, field);
        QSignalSpy statusPasses(store.catalogue().containersModel(),
                                &QAbstractItemModel::dataChanged);
        QSignalSpy notified(&store, &ContainerProvider::notified);
        // Starts after the good message, so that only lines about the bad one are counted.
        DebugCapture debug;
        store.device().onMessage(topic, bad);
        QCOMPARE(prop(store, field), before);
        // A refused payload leaves exactly one debug line naming its topic, whether it was
        // unreadable, of the wrong shape or too long.
        QCOMPARE(debug.lines().filter(topic).size(), 1);
        // The store notifies for a refused message too, although no field has changed.
        QCOMPARE(notified.count(), 1);
        // The field kept its value: no entry's status can have changed.
        QCOMPARE(statusPasses.count(), 0);
    }

    void badErrorsPayloadShowsNothing()
    {
        ContainerProvider store;
        // Needed for the check to mean something: without a ready host, notices are held back, and
        // the count would be 0 even for errors that had been accepted.
        store.notices().noticeHostReady();
        QSignalSpy shown(&store.notices(), &Notices::errorsToShow);
        DebugCapture debug;
        // The second element is not a text, so the first one, though fine by itself, must not be
        // shown either.
        store.device().onMessage("/corvane/_errors", R"(["a",{}])");
        QCOMPARE(shown.count(), 0);
        QCOMPARE(debug.lines().filter("/corvane/_errors").size(), 1);
    }

    void errorsAreDeduplicatedInOrder()
    {
        ContainerProvider store;
        store.notices().noticeHostReady();
        QSignalSpy shown(&store.notices(), &Notices::errorsToShow);
        QSignalSpy notified(&store, &ContainerProvider::notified);
        // The first occurrence keeps its place and later ones are dropped, so "a", "b", "a"
        // becomes "a", "b" in a single signal.
        store.device().onMessage("/corvane/_errors", R"(["a","b","a"])");
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toStringList(), QStringList({"a", "b"}));
        store.device().onMessage("/corvane/_errors",
                                 "[]"); // nothing shown, still a status pass and a notification
        QCOMPARE(shown.count(), 1);
        QCOMPARE(notified.count(), 2);
    }

    // The one error bar after an errors message whose texts all differ: the
    // de-duplication must not grow with the square of their number.
    void manyDifferentErrors()
    {
        ContainerProvider store;
        store.notices().noticeHostReady();
        QSignalSpy shown(&store.notices(), &Notices::errorsToShow);
        QStringList texts;
        for (int i = 0; i < 100000; ++i)
            texts << QString::number(i);
        // Repeats the first and the last text, which makes 100002 in all and 100000 different
        // ones. A repeat must neither add a line nor move the one already there, hence the checks
        // on both ends of the result.
        texts << "0"
              << "99999";
        // The texts are plain digits, so they can be joined into JSON by hand without escaping.
        // The payload comes to about 789,000 characters, and the size limit for the errors topic
        // has to stay above that for this test to pass.
        store.device().onMessage("/corvane/_errors", "[\"" + texts.join("\",\"") + "\"]");
        QCOMPARE(shown.count(), 1);
        const QStringList lines = shown.at(0).at(0).toStringList();
        QCOMPARE(lines.size(), 100000);
        QCOMPARE(lines.first(), QString("0"));
        QCOMPARE(lines.last(), QString("99999"));
    }

    // Notices raised before the host is ready are kept and handed over when noticeHostReady is
    // called, errors and dialog alike. The counts are checked right after that call, so the
    // handover has to happen inside it.
    void noticesWaitForTheirHost()
    {
        ContainerProvider store;
        QSignalSpy shown(&store.notices(), &Notices::errorsToShow);
        QSignalSpy dialog(&store.notices(), &Notices::errorDialogRequested);
        store.device().onMessage("/corvane/_errors", R"(["disk full"])");
        // The topic "null" with payload "0" is the probe. No architecture has been reported yet,
        // so each of the two asks for the dialog.
        store.device().onMessage("null", "0");
        store.device().onMessage("null", "0");
        QCOMPARE(shown.count(), 0);
        QCOMPARE(dialog.count(), 0);
        store.notices().noticeHostReady();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toStringList(), QStringList({"disk full"}));
        QCOMPARE(dialog.count(), 1); // one dialog, however often it was asked for meanwhile
    }

    void probeOpensDialogOnlyWithoutArchitecture()
    {
        ContainerProvider store;
        giveCatalogue(store);
        store.notices().noticeHostReady();
        QSignalSpy dialog(&store.notices(), &Notices::errorDialogRequested);
        QSignalSpy notified(&store, &ContainerProvider::notified);
        QSignalSpy statusPasses(store.catalogue().containersModel(),
                                &QAbstractItemModel::dataChanged);
        // With no architecture known, the probe opens the dialog at once, since the host is ready.
        store.device().onMessage("null", "0");
        QCOMPARE(dialog.count(), 1);
        QCOMPARE(notified.count(), 1);
        QCOMPARE(statusPasses.count(), 0); // not a device topic
        store.device().onMessage("/corvane/_arch", "arm64");
        // The architecture message notifies twice, once for the filters and once for itself.
        // Clearing leaves only the second probe's notification to count. The dialog spy is not
        // cleared, so its unchanged 1 means that no further dialog was asked for.
        notified.clear();
        store.device().onMessage("null", "0");
        QCOMPARE(dialog.count(), 1);
        QCOMPARE(notified.count(), 1);
    }

    // Only rows whose status changed are signalled, one range per run of them,
    // and a message that repeats a value signals nothing.
    void onlyChangedRowsAreSignalled()
    {
        ContainerProvider store;
        std::vector<std::unique_ptr<ContainerModel>> entries;
        // The names land in rows 0 to 4 in this order, and the expected ranges below are written
        // in those row numbers. Nothing is put in the cart.
        for (const char *name : {"a", "b", "c", "d", "e"}) {
            auto entry = std::make_unique<ContainerModel>();
            entry->name = QString::fromLatin1(name);
            entry->arch = {QStringLiteral("arm64")};
            entries.push_back(std::move(entry));
        }
        // "e" is the entry in row 4. This has to be set before the next line moves the entries
        // into the catalogue.
        entries[4]->conflicts = {QStringLiteral("a")};
        store.catalogue().setCatalogue(std::move(entries));
        ContainerListModel *model = store.catalogue().displayedModel();
        // Checks the model's own consistency whenever it signals, and reports a breach as a
        // failure of this test.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        // Returns first and last row of every dataChanged since the previous call, both inclusive,
        // and then empties the spy. Each check below therefore covers only the message just before
        // it.
        const auto ranges = [&changed] {
            QList<std::pair<int, int>> list;
            for (const QList<QVariant> &args : std::as_const(changed))
                list.append({args[0].toModelIndex().row(), args[1].toModelIndex().row()});
            changed.clear();
            return list;
        };
        using Ranges = QList<std::pair<int, int>>;

        store.device().onMessage("/corvane/_installed", R"(["b","c"])");
        // "b" and "c" are neighbours, so their rows 1 and 2 come as one range and not as two
        // signals.
        QCOMPARE(ranges(), (Ranges{{1, 2}}));
        store.device().onMessage("/corvane/_installed", R"(["b","c"])");
        QCOMPARE(ranges(), Ranges{});
        store.device().onMessage("/corvane/_running", R"(["a"])");
        // Which containers run is filed on the device but is no part of a row's status, so no row
        // is signalled.
        QCOMPARE(ranges(), Ranges{});
        // "a" installed also gives "e" its conflict message.
        store.device().onMessage("/corvane/_installed", R"(["a","c"])");
        // The list went from b, c to a, c: "a" is gained and "b" lost, giving rows 0 and 1 as one
        // run. "c" was installed before and after, and "d" is not touched, so the change of "e" in
        // row 4 needs a range of its own.
        QCOMPARE(ranges(), (Ranges{{0, 1}, {4, 4}}));
        QCOMPARE(store.catalogue().containerByName("e")->statusMessages,
                 QStringList{"e conflicts with installed package a"});
        store.device().onMessage("/corvane/_processing", R"(["d:1.0"])");
        // "d:1.0" is cut to "d", which is row 3.
        QCOMPARE(ranges(), (Ranges{{3, 3}}));
        QVERIFY(store.catalogue().containerByName("d")->beingInstalled);
    }

    void unknownTopicsStillNotify()
    {
        ContainerProvider store;
        giveCatalogue(store);
        QSignalSpy notified(&store, &ContainerProvider::notified);
        QSignalSpy statusPasses(store.catalogue().containersModel(),
                                &QAbstractItemModel::dataChanged);
        // This topic has no field, but it lies under /corvane/ and so counts as a device topic;
        // "elsewhere" does not.
        store.device().onMessage("/corvane/_whatever", "x");
        store.device().onMessage("elsewhere", "x");
        QCOMPARE(notified.count(), 2);
        QCOMPARE(statusPasses.count(), 1); // only the device topic runs the status pass
    }

    void connectionDownClearsAuthenticated()
    {
        ContainerProvider store;
        store.device().onMessage("/corvane/_authenticate", R"({"authenticated":true})");
        store.device().onMessage("/corvane/_installed", R"(["a"])");
        QSignalSpy notified(&store, &ContainerProvider::notified);
        // Connecting does not touch the authentication that is already there; only the report of a
        // lost connection clears it.
        store.device().onConnectionStatusChanged(true);
        QVERIFY(store.device().connected());
        QVERIFY(store.device().authenticated());
        store.device().onConnectionStatusChanged(false);
        QVERIFY(!store.device().connected());
        QVERIFY(!store.device().authenticated());
        QCOMPARE(store.device().installedContainers(), QStringList({"a"})); // device fields stay
        // One notification for each of the two connection reports; the spy was created after the
        // messages.
        QCOMPARE(notified.count(), 2);
    }

    // What the link delivers in one turn of the event loop: each state topic
    // takes effect once with its newest well-formed payload, every errors text counts.
    void burstIsFoldedPerStateTopic()
    {
        ContainerProvider store;
        store.notices().noticeHostReady();
        // Emitting the link's signal by hand takes the same way into the store as received
        // messages, without a broker and without depending on how they would be batched.
        ContainerService &link = store.containerService();
        QSignalSpy installedChanged(&store.device(), &Device::installedContainersChanged);
        QSignalSpy filed(&store.device(), &Device::messageFiled);
        QSignalSpy shown(&store.notices(), &Notices::errorsToShow);
        DebugCapture debug;
        for (int i = 0; i < 1000; ++i)
            emit link.messageReceived("/corvane/_installed", QString(R"(["n%1"])").arg(i));
        emit link.messageReceived("/corvane/_errors", R"(["first"])");
        emit link.messageReceived("/corvane/_installed", "not a list"); // must not hide n999
        emit link.messageReceived("/corvane/_authenticate", R"({"authenticated":true})");
        // Newer than the valid payload before it, but malformed, so it must not displace that one:
        // authenticated still has to become true.
        emit link.messageReceived("/corvane/_authenticate", R"({"authenticated":"yes"})");
        emit link.messageReceived("/corvane/_errors", R"(["second"])");
        emit link.messageReceived("/corvane/_online", R"({"online":true})");
        QCOMPARE(filed.count(), 0); // nothing before the next turn

        // The online message was emitted last and is used as the end marker: once it has taken
        // effect, the results of the whole burst are checked without further waiting.
        QTRY_VERIFY(store.device().online());
        QCOMPARE(store.device().installedContainers(), QStringList({"n999"}));
        // A thousand lists lead to one change of the field, not a thousand, so nothing that
        // listens to it sees the values in between.
        QCOMPARE(installedChanged.count(), 1);
        QVERIFY(store.device().authenticated());
        QCOMPARE(shown.count(), 2);
        QCOMPARE(shown.at(0).at(0).toStringList(), QStringList({"first"}));
        QCOMPARE(shown.at(1).at(0).toStringList(), QStringList({"second"}));
        // installed, authenticate and online once each, the two malformed ones, both errors
        QCOMPARE(filed.count(), 7);
        // Malformed payloads are not folded away silently: "not a list" and the "yes" each leave
        // their own line.
        QCOMPARE(debug.lines().filter("Ignored malformed payload").size(), 2);
    }

    // A message still waiting when the connection drops belongs before the drop.
    void waitingMessagesComeBeforeTheConnectionReport()
    {
        ContainerProvider store;
        store.device().onConnectionStatusChanged(true);
        emit store.containerService().messageReceived("/corvane/_authenticate",
                                                      R"({"authenticated":true})");
        // The report has to deal with the waiting message before it clears the flag. If the
        // message were left for its own turn, it would set authenticated again after the
        // connection had gone.
        store.device().onConnectionStatusChanged(false);
        QVERIFY(!store.device().authenticated());
        QCoreApplication::processEvents(); // the turn the message was queued for
        QVERIFY(!store.device().authenticated());
    }

    // Many messages through a real broker: whatever reads batch them, the last one wins.
    void burstThroughTheBrokerEndsOnTheNewest()
    {
        durations::subscribeSettle = 50ms;
        // Puts the probe far beyond the length of the test, so it cannot arrive among the messages
        // checked here.
        durations::probeDelay = std::chrono::hours(1);
        MosquittoBroker broker;
        QVERIFY(broker.start());
        MqttTestClient device;
        QVERIFY(device.connect(broker.port()));
        ContainerProvider store;
        QSignalSpy shown(&store.notices(), &Notices::errorsToShow);
        store.notices().noticeHostReady();
        // The port has to be set before connect, as it comes from the broker that this test has
        // just started.
        store.containerService().setBrokerPort(broker.port());
        store.containerService().connect();
        QTRY_VERIFY(store.device().connected());
        QVERIFY(device.publish("/corvane/_online", R"({"online":false})", false));
        QTRY_COMPARE(store.device().property("online"), QVariant(false));
        for (int i = 0; i < 1000; ++i) {
            QVERIFY(device.publish("/corvane/_installed", QString(R"(["n%1"])").arg(i).toUtf8(),
                                   false));
            if (i % 100 == 0)
                QVERIFY(device.publish("/corvane/_errors", QString(R"(["e%1"])").arg(i).toUtf8(),
                                       false));
        }
        // Sent after the whole burst over the same connection, so its arrival marks the end; the
        // checks that follow do not wait any more.
        QVERIFY(device.publish("/corvane/_online", R"({"online":true})", false));
        QTRY_VERIFY(store.device().online());
        QCOMPARE(store.device().installedContainers(), QStringList({"n999"}));
        // An errors message goes out at i = 0, 100, ... 900, which makes ten. They are shown one
        // by one, while the lists around them are folded.
        QCOMPARE(shown.count(), 10);
        store.containerService().disconnect();
    }

    void retainedStateReachesEveryField()
    {
        durations::subscribeSettle = 50ms;
        durations::probeDelay = std::chrono::hours(1); // sent below, once the state is in
        MosquittoBroker broker;
        QVERIFY(broker.start());
        MqttTestClient device;
        QVERIFY(device.connect(broker.port()));
        // Fifteen topics fill sixteen fields, as the architecture feeds both deviceArch and
        // deviceArchitectures. The replication source holds slashes, which are kept as they are.
        const std::pair<const char *, const char *> state[] = {
            {"/corvane/_ip", R"({"eth0":"192.168.1.5"})"},
            {"/corvane/_online", R"({"online":true})"},
            {"/corvane/_authenticate", R"({"authenticated":true})"},
            {"/corvane/_installed", R"(["demo","tool"])"},
            {"/corvane/_running", R"(["demo"])"},
            {"/corvane/_arch", "arm64"},
            {"/corvane/_version", "3.2.1"},
            {"/corvane/_capabilities", R"(["gpu"])"},
            {"/corvane/_processing", R"(["web:latest"])"},
            {"/corvane/_locked", R"(["tool"])"},
            {"/corvane/_replication", "running"},
            {"/corvane/_screens_available", R"(["left","right"])"},
            {"/corvane/_screens_settings", R"({"demo":"left"})"},
            {"/corvane/_replication_source", "/dev/mmcblk1"},
            {"/corvane/_replication_enabled", "true"},
        };
        // All of this is published before the store exists, so the store can get it only from what
        // the broker has kept for later subscribers.
        for (const auto &[topic, payload] : state)
            QVERIFY(device.publish(topic, payload));

        ContainerProvider store;
        store.notices().noticeHostReady();
        QSignalSpy dialog(&store.notices(), &Notices::errorDialogRequested);
        store.containerService().setBrokerPort(broker.port());
        store.containerService().connect();
        QTRY_VERIFY(store.device().connected());
        QTRY_COMPARE(store.device().replicationEnabled(), true);
        // Every field gets a wait of its own, so the test does not depend on the order in which
        // the broker hands out the kept messages.
        QTRY_COMPARE(store.device().deviceIpAddresses(), ip({{"eth0", "192.168.1.5"}}));
        QTRY_VERIFY(store.device().online());
        QTRY_VERIFY(store.device().authenticated());
        QTRY_COMPARE(store.device().installedContainers(), QStringList({"demo", "tool"}));
        QTRY_COMPARE(store.device().runningContainers(), QStringList({"demo"}));
        QTRY_COMPARE(store.device().deviceArch(), QString("arm64"));
        QTRY_COMPARE(store.device().deviceArchitectures(), QStringList({"arm64"}));
        QTRY_COMPARE(store.device().deviceVersion(), QString("3.2.1"));
        QTRY_COMPARE(store.device().deviceCapabilities(), QStringList({"gpu"}));
        QTRY_COMPARE(store.device().processingContainers(), QStringList({"web"}));
        QTRY_COMPARE(store.device().lockedContainers(), QStringList({"tool"}));
        QTRY_VERIFY(store.device().replicationRunning());
        QTRY_COMPARE(store.device().screensAvailable(), QStringList({"left", "right"}));
        QTRY_COMPARE(store.device().screensSettings(), QVariantMap({{"demo", "left"}}));
        QTRY_COMPARE(store.device().replicationSource(), QString("/dev/mmcblk1"));
        // Created only now that all the state has been seen, so the one message it waits for is
        // the probe.
        QSignalSpy filed(&store.device(), &Device::messageFiled);
        emit store.containerService().messageReceived("null", "0"); // the probe
        QTRY_COMPARE(filed.count(), 1);
        // The architecture is known by now, so the probe is filed without asking for the dialog.
        QCOMPARE(dialog.count(), 0);

        // A live update replaces the field as a whole.
        QVERIFY(device.publish("/corvane/_installed", R"(["other"])", false));
        QTRY_COMPARE(store.device().installedContainers(), QStringList({"other"}));
        store.containerService().disconnect();
        // Checked without waiting: the connection report must have reached the device by the time
        // disconnect returns.
        QVERIFY(!store.device().connected());
        QVERIFY(!store.device().authenticated());
    }
};

// Supplies a main with a QCoreApplication, which gives the event loop the waiting tests need
// without any window system. The moc file is included below because the Q_OBJECT class is declared
// in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestDeviceMessages)
#include "test_device_messages.moc"
