// Cart membership, version defaults and the status pass.
#include "CartFixture.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using A = CartWorld;

// Checks the cart of a ContainerProvider: which entries get in, which version they start with, and
// which status flags and messages they carry. Each test builds its own store, loads a catalogue
// from EntryDef values, sets device state through CartWorld, acts on store.cart() and compares
// entries, snapshot and signals. The inCart flag of an entry changes at once, while the snapshot
// from cart() follows only on a refresh. Slots ending in _data supply the rows for the slot they
// are named after. The last test runs two stores side by side to hold the message-driven status
// pass to the full one.
class TestCart : public QObject
{
    Q_OBJECT
private slots:
    // An entry enters the cart before its dependencies are visited, and a call notifies when it is
    // done. In the depth first row the calls nest as a, b, d and then c: d notifies with a, b and
    // d in the cart (3), b with the same three (3), then c (4) and a (4). The expected names are
    // in catalogue order, so they say nothing about the order of adding; the counts do.
    void addToCart_data()
    {
        QTest::addColumn<QList<EntryDef>>("catalogue");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // Entries in the cart after each notification, one per addToCart call.
        QTest::addColumn<QList<int>>("countPerNotification");

        // Lookup ignores case and surrounding blanks, but the cart reports the entry's own
        // spelling.
        QTest::newRow("case and blanks") << QList<EntryDef>{{"Demo"}, {"other"}} << QStringList()
                                         << " dEMo\t" << QStringList{"Demo"} << QList<int>{1};
        // A call that adds nothing still notifies, here with an empty cart.
        QTest::newRow("installed is skipped") << QList<EntryDef>{{"demo"}} << QStringList{"demo"}
                                              << "demo" << QStringList() << QList<int>{0};
        // Unlike the lookup of a name, the installed check is exact: Demo on the device does not
        // keep demo out.
        QTest::newRow("installed compares exactly")
            << QList<EntryDef>{{"demo"}} << QStringList{"Demo"} << "demo" << QStringList{"demo"}
            << QList<int>{1};
        // Both matches are flagged within the one call, so its single notification already sees 2.
        QTest::newRow("every matching entry")
            << QList<EntryDef>{{"demo"}, {"x"}, {"DEMO "}} << QStringList() << "Demo"
            << QStringList{"demo", "DEMO "} << QList<int>{2};
        QTest::newRow("unknown name") << QList<EntryDef>{{"demo"}} << QStringList() << "nope"
                                      << QStringList() << QList<int>{0};
        // a needs the installed one and b; b needs a back: a and b, and the recursion ends.
        QTest::newRow("installed dependency and cycle")
            << QList<EntryDef>{{"inst"}, {"a", {"inst", "b"}}, {"b", {"a"}}} << QStringList{"inst"}
            << "a" << QStringList{"a", "b"} << QList<int>{1, 2, 2, 2};
        // Depth first: d (under b) comes in before c.
        QTest::newRow("depth first")
            << QList<EntryDef>{{"d"}, {"c"}, {"b", {"d"}}, {"a", {"b", "c"}}} << QStringList()
            << "a" << QStringList{"d", "c", "b", "a"} << QList<int>{3, 3, 4, 4};
        // Three calls, three notifications: Base, ghost and then app. The first already counts 2
        // because app went in ahead of its dependencies; ghost notifies without adding.
        QTest::newRow("dependency by loose name, unknown one adds nothing")
            << QList<EntryDef>{{"Base"}, {"app", {" base", "ghost"}}} << QStringList() << "app"
            << QStringList{"Base", "app"} << QList<int>{2, 2, 2};
        // The inner call finds self already in the cart and goes no deeper, which ends the
        // recursion. It still notifies, hence two counts of 1.
        QTest::newRow("self dependency") << QList<EntryDef>{{"self", {"self"}}} << QStringList()
                                         << "self" << QStringList{"self"} << QList<int>{1, 1};
    }

    void addToCart()
    {
        QFETCH(QList<EntryDef>, catalogue);
        QFETCH(QStringList, installed);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, countPerNotification);

        ContainerProvider store;
        A::setCatalogue(store, catalogue);
        A::setInstalled(store, installed);
        QList<int> counts;
        // The lambda runs inside the emitting call, so it records the cart as it stands at that
        // very moment, also in the middle of the recursion.
        connect(&store, &ContainerProvider::notified, this,
                [&] { counts << int(inCartNames(store).size()); });
        store.cart().addToCart(name);
        QCOMPARE(inCartNames(store), expected);
        QCOMPARE(counts, countPerNotification);
        QCOMPARE(store.cart().count(), int(expected.size()));
        // The snapshot waits for refreshCart.
        QVERIFY(store.cart().cart().isEmpty());
    }

    // The device's version is taken when the record for its architecture offers it; otherwise the
    // entry starts at latest. Without a device architecture the first record is used.
    void versionDefault_data()
    {
        QTest::addColumn<QString>("deviceArch");
        QTest::addColumn<QString>("deviceVersion");
        QTest::addColumn<EntryDef>("def");
        QTest::addColumn<QString>("expected");

        // arm64 always comes first, and x86 is appended only when versions are given for it, so
        // the first record in these rows is the arm64 one.
        const auto records = [](QStringList arm, QStringList x86 = {}) {
            QList<std::pair<QString, QStringList>> list{{"arm64", arm}};
            if (!x86.isEmpty())
                list.append({"x86", x86});
            return list;
        };
        QTest::newRow("device version offered")
            << "arm64"
            << "1.2" << EntryDef{.name = "e", .records = records({"1.1", "1.2"})} << "1.2";
        QTest::newRow("device version not offered")
            << "arm64"
            << "1.2" << EntryDef{.name = "e", .records = records({"1.1"})} << "latest";
        QTest::newRow("no device version")
            << "arm64"
            << "" << EntryDef{.name = "e", .records = records({"1.1"})} << "latest";
        // No device version is an empty string that is looked up like any other: a record listing
        // an empty text matches it, and the default is then empty instead of latest.
        QTest::newRow("no device version, empty text offered")
            << "arm64"
            << "" << EntryDef{.name = "e", .records = records({"", "1.1"})} << "";
        // An architecture without a record does not fall back to the first one, although that one
        // offers 1.2.
        QTest::newRow("no record for the device architecture")
            << "riscv"
            << "1.2" << EntryDef{.name = "e", .records = records({"1.2"})} << "latest";
        QTest::newRow("no records at all")
            << ""
            << "1.2" << EntryDef{.name = "e", .records = {}} << "latest";
        // Without a device architecture the first record (arm64) decides, not x86.
        QTest::newRow("first record without device architecture")
            << ""
            << "1.2" << EntryDef{.name = "e", .records = records({"1.1"}, {"1.2"})} << "latest";
        // The same two records as in the row before, but x86 is now known: its record offers 1.2,
        // which the arm64 record lacks.
        QTest::newRow("device architecture picks its record")
            << "x86"
            << "1.2" << EntryDef{.name = "e", .records = records({"1.1"}, {"1.2"})} << "1.2";
    }

    void versionDefault()
    {
        QFETCH(QString, deviceArch);
        QFETCH(QString, deviceVersion);
        QFETCH(EntryDef, def);
        QFETCH(QString, expected);

        ContainerProvider store;
        A::setCatalogue(store, {def});
        // The default is chosen during addToCart, so architecture and version have to be known
        // before it.
        A::setDeviceArch(store, deviceArch);
        A::setDeviceVersion(store, deviceVersion);
        store.cart().addToCart(def.name);
        // Comparing optionals also checks that a version was set at all: an empty text is not
        // equal to an unset value.
        QCOMPARE(A::entry(store, 0).selectedVersion, std::optional<QString>(expected));
    }

    // Adding an entry that is already in the cart leaves the user's choice of 2.0 alone. Removal
    // keeps the value on the entry too; it is the next add from outside the cart that puts latest
    // back.
    void versionKeptWhileInCartResetAfterRemoval()
    {
        ContainerProvider store;
        A::setCatalogue(store, {{"e"}});
        store.cart().addToCart("e");
        store.cart().refreshCart();
        store.cart().setSelectedVersion(0, "2.0");
        store.cart().addToCart("e");
        QCOMPARE(A::entry(store, 0).selectedVersion, std::optional<QString>("2.0"));
        store.cart().removeFromCartByName("e");
        QCOMPARE(A::entry(store, 0).selectedVersion, std::optional<QString>("2.0"));
        store.cart().addToCart("e");
        QCOMPARE(A::entry(store, 0).selectedVersion, std::optional<QString>("latest"));
    }

    // The order of preference is the device's architecture, then the first record, then the first
    // item of arch, and last an empty string.
    void safeArchitecture_data()
    {
        QTest::addColumn<QString>("deviceArch");
        QTest::addColumn<EntryDef>("def");
        QTest::addColumn<QString>("expected");
        const QList<std::pair<QString, QStringList>> two{{"x86", {}}, {"arm64", {}}};
        // The device's architecture wins even though the entry has no record for riscv.
        QTest::newRow("device architecture")
            << "riscv" << EntryDef{.name = "e", .records = two} << "riscv";
        QTest::newRow("first record") << "" << EntryDef{.name = "e", .records = two} << "x86";
        // The explicit empty records make the lookup go on to arch, where mips stands first.
        QTest::newRow("first arch without records")
            << "" << EntryDef{.name = "e", .arch = {"mips", "arm64"}, .records = {}} << "mips";
        QTest::newRow("nothing known")
            << "" << EntryDef{.name = "e", .arch = {}, .records = {}} << "";
    }

    void safeArchitecture()
    {
        QFETCH(QString, deviceArch);
        QFETCH(EntryDef, def);
        QFETCH(QString, expected);
        ContainerProvider store;
        A::setCatalogue(store, {def});
        A::setDeviceArch(store, deviceArch);
        QCOMPARE(store.cart().getSafeArchitecture(A::entry(store, 0)), expected);
        // The lookup by name is as loose as in addToCart and has to give the same answer as the
        // one by entry.
        QCOMPARE(store.cart().safeArchitectureOf(" E"), expected);
    }

    void refreshRemoveClear()
    {
        ContainerProvider store;
        A::setCatalogue(store, {{"base"}, {"tool"}, {"app", {"base"}}, {"Extra"}});
        // The tester watches the cart's list model for the rest of the test and fails it when a
        // change breaks the rules of QAbstractItemModel.
        QAbstractItemModelTester tester(store.cart().listModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy notified(&store, &ContainerProvider::notified);

        store.cart().addToCart("extra");
        store.cart().addToCart("app");
        QVERIFY(store.cart().cart().isEmpty());
        store.cart().refreshCart();
        // Catalogue order, not the order of adding.
        QCOMPARE(cartSnapshotNames(store), QStringList({"base", "app", "Extra"}));
        QCOMPARE(store.cart().listModel()->count(), 3);

        // Removing the entry that brought a dependency leaves the dependency.
        notified.clear();
        // The flag and the snapshot both lose app without a further refreshCart call here, as the
        // removal refreshes by itself.
        store.cart().removeFromCartByName(" APP ");
        QCOMPARE(cartSnapshotNames(store), QStringList({"base", "Extra"}));
        QCOMPARE(inCartNames(store), QStringList({"base", "Extra"}));
        QCOMPARE(notified.count(), 2); // refreshCart's and its own
        QCOMPARE(store.cart().count(), 2);

        notified.clear();
        // An unknown name changes nothing but still notifies, once instead of twice.
        store.cart().removeFromCartByName("ghost");
        QCOMPARE(notified.count(), 1);
        QCOMPARE(inCartNames(store), QStringList({"base", "Extra"}));

        // A catalogue load brings new entries, none of them in the cart.
        QSignalSpy countChanged(&store.cart(), &Cart::countChanged);
        // The count drops from 2 to 0 through the load alone, and countChanged reports that once,
        // without a clearCart.
        A::setCatalogue(store, {{"base"}, {"tool"}, {"app", {"base"}}, {"Extra"}});
        QCOMPARE(store.cart().count(), 0);
        QCOMPARE(countChanged.count(), 1);
        QVERIFY(store.cart().cart().isEmpty());
        store.cart().addToCart("tool");
        QCOMPARE(store.cart().count(), 1);

        // clearCart goes further than removeFromCartByName: it also unsets the selected version,
        // where a removal leaves it on the entry.
        store.cart().clearCart();
        QVERIFY(inCartNames(store).isEmpty());
        QVERIFY(store.cart().cart().isEmpty());
        QCOMPARE(store.cart().count(), 0);
        for (const auto &entry : store.catalogue().containers())
            QVERIFY(!entry->selectedVersion.has_value());
    }

    void support()
    {
        ContainerProvider store;
        // The blank capability of ok is one that no device reports. It must not count as a
        // requirement, or ok would lose support further down.
        A::setCatalogue(store, {{.name = "ok", .caps = {"gpu", "", "Camera"}},
                                {.name = "needsDisplay", .caps = {"gpu", "display"}},
                                {.name = "none"}});
        // No device capabilities: nobody's flag moves, whatever it was.
        A::entry(store, 2).isSupported = false;
        store.cart().updateContainerStatus();
        QVERIFY(A::entry(store, 0).isSupported);
        QVERIFY(A::entry(store, 1).isSupported);
        QVERIFY(!A::entry(store, 2).isSupported);

        // Capabilities match without regard to case and blanks, so ok has both of its own, while
        // needsDisplay lacks display and turns unsupported.
        A::setCapabilities(store, {"GPU ", "camera"});
        store.cart().updateContainerStatus();
        QVERIFY(A::entry(store, 0).isSupported);
        QVERIFY(!A::entry(store, 1).isSupported);

        // Only ever to false: the device gaining display does not bring it back.
        A::setCapabilities(store, {"gpu", "camera", "display"});
        store.cart().updateContainerStatus();
        QVERIFY(!A::entry(store, 1).isSupported);
    }

    // The rows fix the order of the messages: conflicts as the entry lists them, for each name
    // installed before being installed, and the architecture message last. The latter appears only
    // for an entry in the cart.
    void statusMessages_data()
    {
        QTest::addColumn<QList<EntryDef>>("catalogue");
        QTest::addColumn<QStringList>("inCart");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("processing");
        QTest::addColumn<QString>("deviceArch");
        QTest::addColumn<QStringList>("messagesOfFirst");

        QTest::newRow("installed conflict, not in cart")
            << QList<EntryDef>{{.name = "f", .conflicts = {"x"}}} << QStringList()
            << QStringList{"x"} << QStringList() << "arm64"
            << QStringList{"f conflicts with installed package x"};
        QTest::newRow("installed and being installed, installed first")
            << QList<EntryDef>{{.name = "f", .conflicts = {"x"}}} << QStringList()
            << QStringList{"x"} << QStringList{"x"} << "arm64"
            << QStringList{"f conflicts with installed package x",
                           "f conflicts with package x currently being installed"};
        // Both entries named x are in the cart, yet the conflict name is reported once and not
        // once per entry.
        QTest::newRow("two selected entries of that name, one message")
            << QList<EntryDef>{{.name = "f", .conflicts = {"x"}}, {"x"}, {"x"}} << QStringList{"x"}
            << QStringList() << QStringList() << "arm64"
            << QStringList{"f conflicts with selected package x"};
        // The entry x is selected and also installed, but the conflict says X, so neither check
        // matches.
        QTest::newRow("conflicts compare exactly")
            << QList<EntryDef>{{.name = "f", .conflicts = {"X"}}, {"x"}} << QStringList{"x"}
            << QStringList{"x"} << QStringList() << "arm64" << QStringList();
        // x comes first because f lists it first, although its message is of the being installed
        // kind and y's is of the installed kind.
        QTest::newRow("arch message after conflicts, in cart")
            << QList<EntryDef>{{.name = "f", .conflicts = {"x", "y"}, .arch = {"arm64"}}}
            << QStringList{"f"} << QStringList{"y"} << QStringList{"x"} << "x86"
            << QStringList{"f conflicts with package x currently being installed",
                           "f conflicts with installed package y",
                           "f is not compatible with your device."};
        QTest::newRow("arch message not outside the cart")
            << QList<EntryDef>{{.name = "f", .arch = {"arm64"}}} << QStringList() << QStringList()
            << QStringList() << "x86" << QStringList();
        // An unknown device architecture counts as incompatible for an entry in the cart, not as
        // undecided.
        QTest::newRow("no device architecture yet")
            << QList<EntryDef>{{.name = "f"}} << QStringList{"f"} << QStringList() << QStringList()
            << "" << QStringList{"f is not compatible with your device."};
        QTest::newRow("repeated conflict name once")
            << QList<EntryDef>{{.name = "f", .conflicts = {"x", "x"}}} << QStringList()
            << QStringList{"x"} << QStringList() << "arm64"
            << QStringList{"f conflicts with installed package x"};
    }

    void statusMessages()
    {
        QFETCH(QList<EntryDef>, catalogue);
        QFETCH(QStringList, inCart);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, processing);
        QFETCH(QString, deviceArch);
        QFETCH(QStringList, messagesOfFirst);

        ContainerProvider store;
        A::setCatalogue(store, catalogue);
        // The flags are written directly, so the row alone decides what is in the cart; addToCart
        // would also bring in dependencies and choose versions.
        for (const auto &entry : store.catalogue().containers())
            entry->inCart = inCart.contains(entry->name);
        A::setInstalled(store, installed);
        A::setProcessing(store, processing);
        A::setDeviceArch(store, deviceArch);
        // A pass has to replace the messages: with appending, stale would survive and the second
        // pass would double the rest.
        A::entry(store, 0).statusMessages = {"stale"};
        store.cart().updateContainerStatus();
        QCOMPARE(A::entry(store, 0).statusMessages, messagesOfFirst);
        // A second pass gives the same result.
        store.cart().updateContainerStatus();
        QCOMPARE(A::entry(store, 0).statusMessages, messagesOfFirst);
    }

    void installedAndBeingInstalled()
    {
        ContainerProvider store;
        // b and B differ only in case. With b installed and B being installed, a loose comparison
        // would set both flags on both entries.
        A::setCatalogue(store, {{"a"}, {"b"}, {"B"}});
        QAbstractItemModelTester tester(store.catalogue().containersModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies tell a change of single rows from a reset of the whole model, which must not
        // happen here.
        QSignalSpy changed(store.catalogue().containersModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(store.catalogue().containersModel(), &QAbstractItemModel::modelReset);
        // Each message's pass signals its one run of changed rows.
        A::setInstalled(store, {"a", "b"});
        A::setProcessing(store, {"B"});
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
        QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.at(1).at(1).toModelIndex().row(), 2);
        QSignalSpy notified(&store, &ContainerProvider::notified);
        store.cart().updateContainerStatus();
        QCOMPARE(notified.count(), 0); // callers notify
        // Rows 0 and 1 are installed only and row 2 is being installed only, which shows that the
        // two flags are worked out separately.
        QVERIFY(A::entry(store, 0).isInstalled && !A::entry(store, 0).beingInstalled);
        QVERIFY(A::entry(store, 1).isInstalled && !A::entry(store, 1).beingInstalled);
        QVERIFY(!A::entry(store, 2).isInstalled && A::entry(store, 2).beingInstalled);
        QCOMPARE(changed.count(), 2); // nothing changed since
        QCOMPARE(resets.count(), 0);
        // Rewritten every pass.
        A::setInstalled(store, {});
        store.cart().updateContainerStatus();
        QVERIFY(!A::entry(store, 0).isInstalled);
        // The value is read through the model's role as well, since that is how a view sees it and
        // not through the entry's field.
        QCOMPARE(
            store.catalogue().containersModel()->data(store.catalogue().containersModel()->index(0),
                                                      ContainerListModel::IsInstalledRole),
            QVariant(false));
    }

    // A device message's pass looks only at the entries whose inputs changed.
    // After every step of a long random run its result is what a pass over every
    // entry gives, and it signals exactly the rows whose status changed.
    void messagePassMatchesFullPass()
    {
        // Entry 6 shows the pattern: 6 % 3 is 0, so x86; 6 % 5 is 1, so gpu; 6 % 4 is 2, so two
        // conflicts, (42 + 0) % 44 = e42, which is outside the catalogue, and (42 + 5) % 44 = e3.
        // Entries 36 to 39 repeat the names e0 to e3.
        const auto nameOf = [](int n) { return QStringLiteral("e%1").arg(n); };
        QList<EntryDef> defs;
        for (int i = 0; i < 40; ++i) {
            // A few names twice, and conflicts with names outside the catalogue.
            EntryDef def{.name = nameOf(i % 36)};
            def.arch = {i % 3 ? QStringLiteral("arm64") : QStringLiteral("x86")};
            def.caps = {i % 5 ? QStringLiteral("gpu") : QStringLiteral("camera")};
            for (int k = 0; k < i % 4; ++k)
                def.conflicts << nameOf((i * 7 + k * 5) % 44);
            defs << def;
        }
        // Both stores get the same input throughout. Only reference also runs a full pass, so a
        // difference between them comes from the message pass.
        ContainerProvider store, reference;
        for (ContainerProvider *s : {&store, &reference}) {
            A::setCatalogue(*s, defs);
            A::setDeviceArch(*s, QStringLiteral("arm64"));
        }
        QAbstractItemModelTester tester(store.catalogue().containersModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The four outputs of a status pass; the defaulted comparison takes in all of them,
        // including the order of the messages.
        struct Status
        {
            bool installed, processing, supported;
            QStringList messages;
            bool operator==(const Status &) const = default;
        };
        const auto statusOf = [](const ContainerModel &e) {
            return Status{e.isInstalled, e.beingInstalled, e.isSupported, e.statusMessages};
        };
        // The fixed seed gives the same sequence on every run, so a step number in a failure leads
        // back to the same state.
        QRandomGenerator random(15);
        // Keeps each of the 44 names with a chance of one in six, about seven per list, e36 to e43
        // among them.
        const auto someNames = [&] {
            QStringList names;
            for (int n = 0; n < 44; ++n) {
                if (random.bounded(6) == 0)
                    names << nameOf(n);
            }
            return names;
        };
        // The random values of a step are drawn before the stores are touched. Drawing inside the
        // loops over the stores would give each its own input and make the comparison meaningless.
        for (int step = 0; step < 300; ++step) {
            // Cart changes as the screens make them.
            const QString name = nameOf(int(random.bounded(36)));
            const int index = int(random.bounded(40));
            // 0 adds, 1 removes, 2 clears and 3 to 7 leave the cart alone. Clearing also needs
            // index below 4, so it comes up in about one step of 80 and the cart has time to fill.
            const int action = int(random.bounded(8));
            const QString topic =
                QStringList{"/corvane/_installed", "/corvane/_processing", "/corvane/_capabilities",
                            "/corvane/_arch"}[int(random.bounded(4))];
            QStringList names = someNames();
            // The entries ask only for gpu or camera, so names like e7 would be useless here. A
            // gpu-only list makes the camera entries unsupported, and they stay so.
            if (topic.endsWith("_capabilities"))
                names = random.bounded(2) ? QStringList{"gpu", "camera"} : QStringList{"gpu"};
            const QString arch =
                random.bounded(3) ? QStringLiteral("arm64") : QStringLiteral("x86");
            const bool repeat = random.bounded(4) == 0; // the value the device sent last
            for (ContainerProvider *s : {&store, &reference}) {
                if (action == 0)
                    s->cart().addToCart(name);
                else if (action == 1)
                    s->cart().removeFromCartByName(name);
                else if (action == 2 && index < 4)
                    s->cart().clearCart();
            }
            // Taken after the cart change and before the message, as the spy is, so both cover
            // only what the message's pass does.
            std::vector<Status> before;
            for (const auto &entry : store.catalogue().containers())
                before.push_back(statusOf(*entry));
            QSignalSpy changed(store.catalogue().containersModel(),
                               &QAbstractItemModel::dataChanged);
            for (ContainerProvider *s : {&store, &reference}) {
                // Sends the store's own installed list back, whatever topic was drawn. The device
                // state stays the same, so only the cart change is left for the pass to pick up.
                if (repeat)
                    s->device().onMessage(
                        "/corvane/_installed",
                        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(
                                                            s->device().installedContainers()))
                                              .toJson(QJsonDocument::Compact)));
                else if (topic.endsWith("_installed"))
                    A::setInstalled(*s, names);
                else if (topic.endsWith("_processing"))
                    A::setProcessing(*s, names);
                else if (topic.endsWith("_capabilities"))
                    A::setCapabilities(*s, names);
                else
                    A::setDeviceArch(*s, arch);
            }
            // store must not get this call: a full pass would repair whatever its message pass had
            // missed and hide the difference.
            reference.cart().updateContainerStatus();

            // Pointers are used because names repeat in this catalogue. They stay valid as the
            // catalogue is not loaded again inside the loop.
            QSet<const ContainerModel *> expected, signalled;
            for (std::size_t i = 0; i < store.catalogue().containers().size(); ++i) {
                const ContainerModel &entry = *store.catalogue().containers()[i];
                QVERIFY2(statusOf(entry) == statusOf(*reference.catalogue().containers()[i]),
                         qPrintable(QStringLiteral("step %1, entry %2").arg(step).arg(i)));
                // Indexes line up with before because the entries keep their order throughout the
                // run.
                if (!(statusOf(entry) == before[i]))
                    expected.insert(&entry);
            }
            for (const QList<QVariant> &args : std::as_const(changed)) {
                // One signal covers a run of rows with both ends included. An unchanged row inside
                // such a run also lands in signalled and makes the sets differ, so runs that are
                // too wide fail as well.
                for (int row = args[0].toModelIndex().row(); row <= args[1].toModelIndex().row();
                     ++row)
                    signalled.insert(store.catalogue().containersModel()->at(row));
            }
            QVERIFY2(signalled == expected, qPrintable(QStringLiteral("step %1").arg(step)));
        }
    }
};

// Runs on a QCoreApplication, so the tests need no display; the item models used here do not need
// a GUI application.
QTEST_GUILESS_MAIN(TestCart)
#include "test_cart.moc"
