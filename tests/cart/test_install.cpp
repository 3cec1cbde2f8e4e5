// The installation request end to end: device state arrives as real messages
// through a mosquitto broker, and the install command is caught on it byte for byte.
#include "BrokerFixture.h"
#include "CartFixture.h"
#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace corvane;
using namespace std::chrono_literals;
using A = CartWorld;

// What the user did on the home and cart screens before pressing Install.
using CartSteps = std::function<void(ContainerProvider &, MqttTestClient &device)>;
// A test data column goes through Qt's meta type system, so the function type is declared to it
// here. An empty function is a valid cell and means no further steps.
Q_DECLARE_METATYPE(CartSteps)

struct DeviceState
{
    // The fields hold raw message payloads, so the lists are JSON text, not parsed values. "[]" is
    // still sent and tells the store that the list is empty.
    QByteArray installed = "[]";
    QByteArray capabilities = "[]";
    QByteArray arch = "arm64";
    // Left empty, the version message is never sent. Entries put in the cart then get "latest";
    // with "1.0" they get 1.0.
    QByteArray version = "";
};
Q_DECLARE_METATYPE(DeviceState)

class TestInstall : public QObject
{
    Q_OBJECT

    BrokerFixture fixture;
    // Borrowed from the fixture, which owns it. It is valid only between init() and cleanup(), and
    // each init() fetches it again.
    MqttTestClient *device = nullptr;

    // The device client also records the state topics, which begin with "/corvane/_". They are
    // left out so that the size of the list counts commands alone, in the order they arrived.
    QList<MqttTestClient::Received> commands() const
    {
        QList<MqttTestClient::Received> list;
        for (const auto &r : device->received())
            if (!r.topic.startsWith("/corvane/_"))
                list << r;
        return list;
    }

    // Device messages go through the store's own handler, status pass included.
    // The state is retained on this case's own broker before the store connects,
    // as a device keeps its state topics; each field is waited for by its message.
    void connectWithState(ContainerProvider &store, const DeviceState &state)
    {
        // One list drives both the publishing and the waiting, so a field that is sent is also
        // waited for, and a skipped one is skipped in both.
        const QList<std::pair<QString, QByteArray>> fields{
            {"/corvane/_installed", state.installed},
            {"/corvane/_capabilities", state.capabilities},
            {"/corvane/_version", state.version},
            {"/corvane/_arch", state.arch}};
        // An empty retained payload clears the topic: such a field is never sent
        // and keeps the store's empty start value.
        for (const auto &[topic, payload] : fields)
            if (!payload.isEmpty())
                QVERIFY(device->publish(topic, payload, true));
        // The watch has to be in place before connecting. Retained messages come as soon as the
        // store subscribes, and one that slipped by unseen would leave the wait below to time out.
        fixture.watchDeliveries(store.containerService());
        store.containerService().connect();
        QTRY_VERIFY(store.device().connected());
        // Being connected doesn't mean the state has arrived. Without this wait the comparisons
        // below would race with the deliveries.
        for (const auto &[topic, payload] : fields)
            if (!payload.isEmpty())
                QTRY_VERIFY2(fixture.delivered(topic, payload), qPrintable(topic));
        // Turns a JSON array of names into the list form the store keeps. Text that is not an
        // array gives an empty list.
        const auto names = [](const QByteArray &json) {
            QStringList list;
            for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
                list << v.toString();
            return list;
        };
        // Checks that the handler took in the values, not only that the messages came. A field
        // that was skipped is compared with empty text.
        QCOMPARE(store.device().deviceArch(), QString::fromUtf8(state.arch));
        QCOMPARE(store.device().installedContainers(), names(state.installed));
        QCOMPARE(store.device().deviceCapabilities(), names(state.capabilities));
        QCOMPARE(store.device().deviceVersion(), QString::fromUtf8(state.version));
        // Drops what the device client recorded while connecting, so that commands() counts from
        // here on and the tests can expect a size of exactly 1.
        device->clear();
    }

    // Nothing was published before this point: a later command on the same
    // connection arrives after anything sent earlier.
    void verifyNothingSent(ContainerProvider &store)
    {
        // The removal serves as a marker. Had an install command gone out earlier, it would stand
        // first in the list and the topic check below would fail. This proves absence without a
        // fixed wait.
        store.device().removeContainers({"sentinel"});
        QTRY_COMPARE(commands().size(), 1);
        QCOMPARE(commands().first().topic, QString("/corvane/remove"));
    }

    // The defaulted comparison covers both lists, so a changed order in the cart counts as a
    // difference just as a changed flag does.
    struct Snapshot
    {
        QStringList cart;
        QStringList rows;
        bool operator==(const Snapshot &) const = default;
    };
    // Copies the state into plain text, so a snapshot taken before an install stays as it was
    // while the store changes.
    static Snapshot snapshot(const ContainerProvider &store)
    {
        Snapshot s{cartSnapshotNames(store), {}};
        for (const auto &e : store.catalogue().containers())
            s.rows << QStringLiteral("%1 cart=%2 version=%3 installed=%4 supported=%5")
                          .arg(e->name)
                          .arg(e->inCart)
                          .arg(e->selectedVersion.value_or("<none>"))
                          .arg(e->isInstalled)
                          .arg(e->isSupported);
        return s;
    }

    // Brings the cart to the state it has when Install is pressed. The device state must be in
    // before this, since the version an entry gets depends on the device's version.
    void prepareCart(ContainerProvider &store, const QStringList &added, const CartSteps &steps)
    {
        for (const QString &name : added)
            store.cart().addToCart(name);
        // The refresh comes before the steps because they work on the finished cart. The row that
        // removes "base", for example, needs it to be there already, although only "app" was
        // added.
        store.cart().refreshCart();
        // Calling an empty std::function throws, so rows without steps are passed over here.
        if (steps)
            steps(store, *device);
        // The cart screen recomputes the statuses when it is shown.
        store.cart().updateContainerStatus();
    }

private slots:
    void initTestCase()
    {
        // The configuration is shared by the whole process, as are the durations below, so one
        // setting serves all cases.
        setAppConfig(Configmodel{});
        durations::subscribeSettle = 50ms;
        durations::probeDelay = 50ms;
        // Long enough for command() to see that the signal has not come right after onInstall,
        // short enough to wait out. refusal() derives its own wait from this value.
        durations::freshHomeAfterInstall = 100ms;
    }

    // Each case its own broker: no retained state from an earlier case.
    void init()
    {
        QVERIFY(fixture.start());
        device = &fixture.device();
    }

    // terms() calls this and init() itself between its two passes, so the pair must also work in
    // the middle of a test function.
    void cleanup()
    {
        device = nullptr;
        fixture.stop();
    }

    // Cells are matched to the columns by position and exact type. That is why lambdas are wrapped
    // in CartSteps and the payloads in QByteArray.
    void command_data()
    {
        QTest::addColumn<QList<EntryDef>>("catalogue");
        QTest::addColumn<DeviceState>("state");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<CartSteps>("steps");
        QTest::addColumn<QByteArray>("payload");

        const EntryDef base{.name = "base"};
        const EntryDef app{.name = "app", .deps = {"base"}};
        // "app" comes first and pulls in "base" as a dependency with "latest". The 1.0 that base
        // has in the cart is not used, and base is not listed a second time.
        QTest::newRow("dependency after its entry in the catalogue: listed first, latest")
            << QList<EntryDef>{app, base} << DeviceState{.version = "1.0"} << QStringList{"app"}
            << CartSteps() << QByteArray(R"(["base:latest","app:1.0"])");
        QTest::newRow("dependency before its entry: its own version")
            << QList<EntryDef>{base, app} << DeviceState{.version = "1.0"} << QStringList{"app"}
            << CartSteps() << QByteArray(R"(["base:1.0","app:1.0"])");
        // With base out of the cart there is no version of its own to take, so the dependency goes
        // out as "latest", although base stands before app and the device reports 1.0.
        QTest::newRow("dependency removed from the cart is still sent")
            << QList<EntryDef>{base, app} << DeviceState{.version = "1.0"} << QStringList{"app"}
            << CartSteps([](auto &s, auto &) { s.cart().removeFromCartByName("base"); })
            << QByteArray(R"(["base:latest","app:1.0"])");
        QTest::newRow("installed dependency not listed")
            << QList<EntryDef>{base, app} << DeviceState{.installed = R"(["base"])"}
            << QStringList{"app"} << CartSteps() << QByteArray(R"(["app:latest"])");
        // " Shared" and "shared" count as one name despite the space and the capital. The text
        // sent is that of the first dependent, and both a and b follow it.
        QTest::newRow("shared dependency once, by loose name")
            << QList<EntryDef>{{"a", {"shared"}}, {"b", {" Shared"}}, {"shared"}} << DeviceState{}
            << QStringList{"a", "b"}
            << CartSteps([](auto &s, auto &) { s.cart().removeFromCartByName("shared"); })
            << QByteArray(R"(["shared:latest","a:latest","b:latest"])");
        // The second entry is given 2.0 so that the payload tells which of the two was taken.
        // "Tool:1.0" shows both the name and the version of the first.
        QTest::newRow("two catalogue entries of one loose name, first text wins")
            << QList<EntryDef>{{"Tool"}, {"tool "}} << DeviceState{.version = "1.0"}
            << QStringList{"tool"}
            << CartSteps([](auto &s, auto &) { s.cart().setSelectedVersion(1, "2.0"); })
            << QByteArray(R"(["Tool:1.0"])");
        // No device version is sent, so without the pick this would read "app:latest".
        QTest::newRow("picked version")
            << QList<EntryDef>{{"app"}} << DeviceState{} << QStringList{"app"}
            << CartSteps([](auto &s, auto &) { s.cart().setSelectedVersion(0, "1.0"); })
            << QByteArray(R"(["app:1.0"])");
        // An unset version differs from a chosen "latest". Here the entry falls back to the first
        // version it offers, 2.0.
        QTest::newRow("no chosen version: first offered")
            << QList<EntryDef>{{"app"}} << DeviceState{} << QStringList{"app"}
            << CartSteps([](auto &s, auto &) { A::entry(s, 0).selectedVersion.reset(); })
            << QByteArray(R"(["app:2.0"])");
        // The versions are emptied explicitly, since an entry that leaves them out does offer
        // some, as the row above shows. With neither a choice nor an offer, "latest" remains.
        QTest::newRow("no chosen version, none offered: latest")
            << QList<EntryDef>{{.name = "app", .versions = {}}} << DeviceState{}
            << QStringList{"app"}
            << CartSteps([](auto &s, auto &) { A::entry(s, 0).selectedVersion.reset(); })
            << QByteArray(R"(["app:latest"])");
        // "ghost" has no catalogue entry that could call it unsupported, so it doesn't lead to a
        // refusal and is sent ahead of app.
        QTest::newRow("unknown dependency: latest")
            << QList<EntryDef>{{"app", {"ghost"}}} << DeviceState{} << QStringList{"app"}
            << CartSteps() << QByteArray(R"(["ghost:latest","app:latest"])");
        // "Base" is installed under another spelling: not listed, and the flags
        // it leaves keep the following unknown dependency out too.
        QTest::newRow("flags carry over to the next dependency")
            << QList<EntryDef>{{"Base"}, {"app", {"base", "ghost"}}}
            << DeviceState{.installed = R"(["Base"])"} << QStringList{"app"} << CartSteps()
            << QByteArray(R"(["app:latest"])");
        // Both obstacles are real here: "other" is installed, and the entry is for x86 while the
        // device reports arm64.
        QTest::newRow("conflicts and arch messages do not stop an entry")
            << QList<EntryDef>{{.name = "app", .conflicts = {"other"}, .arch = {"x86"}}, {"other"}}
            << DeviceState{.installed = R"(["other"])"} << QStringList{"app"} << CartSteps()
            << QByteArray(R"(["app:latest"])");
        // cam needs "camera" and the device has only "gpu". Unlike an unsupported dependency, an
        // unsupported entry of the cart is left out and the rest still goes.
        QTest::newRow("installed and unsupported entries pass without a word")
            << QList<EntryDef>{{"app"}, {.name = "cam", .caps = {"camera"}}, {"ok"}}
            << DeviceState{.capabilities = R"(["gpu"])"} << QStringList{"app", "cam", "ok"}
            << CartSteps([](auto &s, auto &d) {
                   // Installed after it went into the cart.
                   d.publish("/corvane/_installed", R"(["app"])", false);
                   // The message makes a round trip through the broker. prepareCart recomputes the
                   // statuses right after the steps, so the new list has to be in the store by
                   // then.
                   QTRY_COMPARE(s.device().installedContainers(), QStringList{"app"});
               })
            << QByteArray(R"(["ok:latest"])");
        // An empty plan is not a refusal: the command still goes out with "[]", and the notice
        // speaks of 0 containers.
        QTest::newRow("nothing takes part: empty list")
            << QList<EntryDef>{{.name = "cam", .caps = {"camera"}}}
            << DeviceState{.capabilities = R"(["gpu"])"} << QStringList{"cam"} << CartSteps()
            << QByteArray("[]");
    }

    // Takes each row through the whole request: state from the broker, cart, plan, install. It
    // then checks what happens at once, what reaches the device, and what follows after the wait.
    void command()
    {
        QFETCH(QList<EntryDef>, catalogue);
        QFETCH(DeviceState, state);
        QFETCH(QStringList, added);
        QFETCH(CartSteps, steps);
        QFETCH(QByteArray, payload);

        ContainerProvider store;
        A::setCatalogue(store, catalogue);
        connectWithState(store, state);
        prepareCart(store, added, steps);
        // What the cart screen shows as the plan, taken just before Install.
        const QStringList planned = store.cart().planInstall().installList();

        // The spies are attached before onInstall because the notice is emitted during that call;
        // later ones would count nothing.
        QSignalSpy infos(&store.notices(), &Notices::infoMsgShown);
        QSignalSpy errors(&store.notices(), &Notices::errorMsgShown);
        QSignalSpy freshHome(&store.cart(), &Cart::freshHomeRequested);
        store.cart().onInstall(nullptr);

        // The notice and the emptied cart come at once, before any event is
        // handled; the fresh home screen only after the wait.
        QCOMPARE(errors.count(), 0);
        QCOMPARE(infos.count(), 1);
        // Counts the entries by their commas: ["base:latest","app:1.0"] has one, so 2. "[]" has
        // none either but holds no entry, hence the separate case. A name with a comma would break
        // the count.
        const int count = payload == "[]" ? 0 : int(payload.count(',')) + 1;
        QCOMPARE(infos.at(0).at(0).toString(),
                 QStringLiteral("Initiated installation of %1 container(s).").arg(count));
        QVERIFY(inCartNames(store).isEmpty());
        QVERIFY(store.cart().cart().isEmpty());
        // The chosen versions are dropped across the whole catalogue, so an earlier pick doesn't
        // carry over into the next cart.
        for (const auto &e : store.catalogue().containers())
            QVERIFY(!e->selectedVersion.has_value());
        QCOMPARE(freshHome.count(), 0);

        // The command travels through the broker, so unlike the notice it has to be waited for.
        QTRY_COMPARE(commands().size(), 1);
        const auto sent = commands().first();
        QCOMPARE(sent.topic, QString("/corvane/install"));
        QCOMPARE(sent.payload, payload);
        QStringList sentTexts;
        for (const QJsonValue &text : QJsonDocument::fromJson(sent.payload).array())
            sentTexts << text.toString();
        // The plan was read before onInstall, which empties the cart. Equality here shows that
        // what the screen listed is what was sent, in the same order.
        QCOMPARE(sentTexts, planned);
        // QoS 2 is MQTT's exactly-once delivery, so an install request is neither lost nor
        // repeated on the way.
        QCOMPARE(sent.qos, 2);
        QTRY_COMPARE(freshHome.count(), 1);
    }

    void refusal_data()
    {
        QTest::addColumn<QList<EntryDef>>("catalogue");
        QTest::addColumn<DeviceState>("state");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("notice");

        // "ok" could be installed by itself and comes first, yet the request is refused as a
        // whole. The notice names the dependent and the dependency.
        QTest::newRow("unsupported dependency")
            << QList<EntryDef>{{"ok"}, {.name = "cam", .caps = {"camera"}}, {"app", {"cam"}}}
            << DeviceState{.capabilities = R"(["gpu"])", .version = "1.0"}
            << QStringList{"ok", "app"} << "app depend on cam which isn't supported by device.";
        // base is already accepted when the refusal comes, so this covers a plan dropped halfway.
        // The notice spells "Cam" as app's dependency list does, not as the catalogue does.
        QTest::newRow("unsupported dependency after a listed one")
            << QList<EntryDef>{{"base"},
                               {.name = "cam", .caps = {"camera"}},
                               {"app", {"base", "Cam"}}}
            << DeviceState{.capabilities = R"(["gpu"])"} << QStringList{"app"}
            << "app depend on Cam which isn't supported by device.";
    }

    // A refusal sends nothing and leaves the cart, the flags and the versions.
    void refusal()
    {
        QFETCH(QList<EntryDef>, catalogue);
        QFETCH(DeviceState, state);
        QFETCH(QStringList, added);
        QFETCH(QString, notice);

        ContainerProvider store;
        A::setCatalogue(store, catalogue);
        connectWithState(store, state);
        prepareCart(store, added, {});
        // Taken before planInstall, so the later comparison also shows that planning alone changes
        // nothing in the cart or the entries.
        const Snapshot before = snapshot(store);
        QCOMPARE(store.cart().planInstall().refusal, notice);
        QSignalSpy infos(&store.notices(), &Notices::infoMsgShown);
        QSignalSpy errors(&store.notices(), &Notices::errorMsgShown);
        QSignalSpy freshHome(&store.cart(), &Cart::freshHomeRequested);

        store.cart().onInstall(nullptr);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), notice);
        QCOMPARE(infos.count(), 0);
        // Compared before verifyNothingSent, whose removal command goes through the same store.
        QCOMPARE(snapshot(store), before);
        verifyNothingSent(store);
        // That a signal does not come can only be shown by waiting past its time: 100 ms for the
        // delay and 100 ms more. A QTRY check for 0 would pass at once.
        QTest::qWait(int(durations::freshHomeAfterInstall.count()) + 100);
        QCOMPARE(freshHome.count(), 0);
    }

    // Runs the same request twice, with the terms refused and then accepted, and checks that it
    // stays pending until the answer comes.
    void terms()
    {
        const QList<std::pair<QString, QString>> baseTerms{
            {"Base EULA", "http://127.0.0.1:9/base"}};
        const QList<std::pair<QString, QString>> appTerms{{"Codec", "http://127.0.0.1:9/codec"},
                                                          {"EULA", "http://127.0.0.1:9/eula"}};
        // base is needed by both app and other, so its terms could come up twice. "installed" has
        // terms too, but the device already has it.
        const QList<EntryDef> catalogue{
            {.name = "installed", .terms = {{"Old", "http://127.0.0.1:9/old"}}},
            {.name = "base", .terms = baseTerms},
            {.name = "app", .deps = {"installed", "base"}, .terms = appTerms},
            {.name = "other", .deps = {"base"}}};
        for (const bool accept : {false, true}) {
            // QTest calls init() once per test function, not per pass. Without a restart the
            // second pass would find the retained state and the recorded commands of the first.
            cleanup();
            init();
            ContainerProvider store;
            A::setCatalogue(store, catalogue);
            connectWithState(store, {.installed = R"(["installed"])", .version = "1.0"});
            prepareCart(store, {"app", "other"}, {});
            const Snapshot before = snapshot(store);

            QList<QVariantList> asked;
            connect(&store.cart(), &Cart::additionalLicenseRequested, &store,
                    [&](const QVariantList &terms) {
                        asked << terms;
                        // The dialog answers later, on its own turn.
                        QTimer::singleShot(0, &store, [&store, accept] {
                            // The zero timer fires only once the event loop runs, so onInstall
                            // returns first and the pending state can be checked below.
                            store.cart().answerAdditionalLicense(accept);
                        });
                    });
            QSignalSpy infos(&store.notices(), &Notices::infoMsgShown);
            QSignalSpy errors(&store.notices(), &Notices::errorMsgShown);
            store.cart().onInstall(nullptr);
            QVERIFY(store.cart().installPending());
            QCOMPARE(asked.size(), 1);
            // The installed dependency's terms are not asked for; base's once.
            QStringList titles;
            for (const QVariant &item : asked.first())
                titles << item.toMap().value("title").toString();
            // A dependency's terms come before those of the entry that needs it, and one
            // container's terms keep their catalogue order. "other" has none and adds nothing.
            QCOMPARE(titles, QStringList({"base requires Base EULA", "app requires Codec",
                                          "app requires EULA"}));
            // Item 1 is app's "Codec", so this shows that rewriting the titles keeps each address
            // with its own term.
            QCOMPARE(asked.first().at(1).toMap().value("address").toString(),
                     QString("http://127.0.0.1:9/codec"));
            // The catalogue's own terms maps stay as the catalogue gave them.
            QCOMPARE(
                store.catalogue().containers().at(1)->archSpecific.first().second.additionalTerms,
                baseTerms);
            QCOMPARE(
                store.catalogue().containers().at(2)->archSpecific.first().second.additionalTerms,
                appTerms);

            QTRY_VERIFY(!store.cart().installPending());
            if (accept) {
                // base stands before app in the catalogue and so keeps its own 1.0. "installed" is
                // left out, which gives the 3 containers of the notice.
                QTRY_COMPARE(commands().size(), 1);
                QCOMPARE(commands().first().payload,
                         QByteArray(R"(["base:1.0","app:1.0","other:1.0"])"));
                QCOMPARE(infos.count(), 1);
                QCOMPARE(infos.at(0).at(0).toString(),
                         QString("Initiated installation of 3 container(s)."));
                QVERIFY(inCartNames(store).isEmpty());
            } else {
                QCOMPARE(errors.count(), 1);
                QCOMPARE(errors.at(0).at(0).toString(), QString("Additional terms not accepted."));
                // A refusal of the terms leaves the cart and the versions as they were, so the
                // user can press Install again.
                QCOMPARE(snapshot(store), before);
                verifyNothingSent(store);
            }
            QCOMPARE(
                store.catalogue().containers().at(1)->archSpecific.first().second.additionalTerms,
                baseTerms);
        }
    }

    void refusedTermsNoticeOnlyWhileCartScreenShown()
    {
        ContainerProvider store;
        A::setCatalogue(store, {{.name = "app", .terms = {{"EULA", "http://127.0.0.1:9/eula"}}}});
        connectWithState(store, {});
        prepareCart(store, {"app"}, {});
        // The handler does nothing, but its presence keeps the request open. Without any listener
        // the terms count as refused at once, as the next test shows.
        connect(&store.cart(), &Cart::additionalLicenseRequested, &store, [] {});
        QSignalSpy errors(&store.notices(), &Notices::errorMsgShown);
        // On the heap so that it can be destroyed while the request is still open, as when the
        // user leaves the screen.
        auto *cartScreen = new QObject;
        store.cart().onInstall(cartScreen);
        // A second press while the dialog is open starts nothing.
        store.cart().onInstall(cartScreen);
        QVERIFY(store.cart().installPending());
        delete cartScreen;
        store.cart().answerAdditionalLicense(false);
        // terms() passes a null screen and does get this notice. Only a screen that was given and
        // has since gone silences it.
        QCOMPARE(errors.count(), 0);
        // The request must still end without its screen, or the pending state would block every
        // later press.
        QVERIFY(!store.cart().installPending());
        QCOMPARE(inCartNames(store), QStringList{"app"});
    }

    void withoutDialogNothingIsAccepted()
    {
        ContainerProvider store;
        A::setCatalogue(store, {{.name = "app", .terms = {{"EULA", "http://127.0.0.1:9/eula"}}}});
        connectWithState(store, {});
        prepareCart(store, {"app"}, {});
        QSignalSpy errors(&store.notices(), &Notices::errorMsgShown);
        store.cart().onInstall(nullptr);
        // The error is there as soon as onInstall returns: with nobody to ask, the request doesn't
        // wait for an answer.
        QCOMPARE(errors.count(), 1);
        verifyNothingSent(store);
    }

    // "name" gives the container and is not a term itself, wherever it stands in the record. "one"
    // comes twice with term A: the later address u4 replaces u1, while the line keeps its first
    // place.
    void transformTerms()
    {
        using R = Cart::TermsRecord;
        const QList<R> records{R{{"A", "u1"}, {"name", "one"}, {"B", "u2"}},
                               R{{"name", "two"}, {"A", "u3"}}, R{{"A", "u4"}, {"name", "one"}}};
        const QList<std::pair<QString, QString>> expected{
            {"one requires A", "u4"}, {"one requires B", "u2"}, {"two requires A", "u3"}};
        QCOMPARE(Cart::transformTerms(records), expected);
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
