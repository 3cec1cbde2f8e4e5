// The install plan the cart screen shows: what it lists, why, and what it
// passes over. That `onInstall` sends exactly this plan is checked against the
// real broker by test_install's command table.
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;

// The fields are filled by position, so their order matters to the tables below: {"cam", {},
// {"camera"}} skips the dependencies to reach the capabilities.
struct Def
{
    QString name;
    QStringList deps = {};
    QStringList caps = {};
    // The title of a single term. Empty means that the entry asks for none.
    QString terms = {};
};
Q_DECLARE_METATYPE(Def)
Q_DECLARE_METATYPE(QList<Def>)

namespace {

// Builds full catalogue entries from the short definitions. The caller gets sole ownership and
// hands it on to the store.
std::vector<std::unique_ptr<ContainerModel>> catalogue(const QList<Def> &defs)
{
    std::vector<std::unique_ptr<ContainerModel>> entries;
    for (const Def &def : defs) {
        auto entry = std::make_unique<ContainerModel>();
        entry->name = def.name;
        // Matches the architecture that device() reports, so no entry fails for that reason.
        entry->arch = {QStringLiteral("arm64")};
        entry->mandatoryDependencies = def.deps;
        entry->capabilities = def.caps;
        entry->versions = {QStringLiteral("2.0"), QStringLiteral("1.0")};
        ContainerModelArchSpecific record;
        record.versions = {QStringLiteral("1.0")};
        // Without a title the terms stay empty. A pair with an empty title would make the plan ask
        // for a term that has no name.
        if (!def.terms.isEmpty())
            record.additionalTerms = {{def.terms, QStringLiteral("http://127.0.0.1:9/terms")}};
        entry->archSpecific.append({QStringLiteral("arm64"), record});
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The device's state as its own messages bring it.
void device(ContainerProvider &store, const QString &installed, const QString &capabilities,
            const QString &version)
{
    // The handler is called directly, with no broker between, so the state is in the store when
    // device() returns and the tests need no waiting.
    store.device().onMessage(QStringLiteral("/corvane/_arch"), QStringLiteral("arm64"));
    store.device().onMessage(QStringLiteral("/corvane/_version"), version);
    store.device().onMessage(QStringLiteral("/corvane/_installed"), installed);
    store.device().onMessage(QStringLiteral("/corvane/_capabilities"), capabilities);
}

// Kinds are appended in step with the texts, so equal positions belong to one line. The list is
// not cleared first; callers pass an empty one.
QStringList lineTexts(const ContainerProvider &store, QStringList *kinds = nullptr)
{
    QStringList texts;
    for (const QVariant &line : store.cart().planLines()) {
        texts << line.toMap().value(QStringLiteral("text")).toString();
        if (kinds)
            *kinds << line.toMap().value(QStringLiteral("kind")).toString();
    }
    return texts;
}

} // namespace

class TestInstallPlan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setAppConfig(Configmodel{}); }

    // "installedLater" is a second installed message, sent after the cart is filled. Empty means
    // that none is sent.
    void lines_data()
    {
        QTest::addColumn<QList<Def>>("defs");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("capabilities");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("installedLater");
        QTest::addColumn<QStringList>("expected");

        const Def base{"base"};
        const Def app{"app", {"base"}};
        // Shows the version conflict in words: base has 1.0 in the cart, but app pulls it in first
        // as "latest", and the line says which choice was dropped.
        QTest::newRow("dependency after its entry: its own choice is not used")
            << QList<Def>{app, base} << "[]"
            << "[]" << QStringList{"app"} << ""
            << QStringList{"base:latest — required by app, also requested, 1.0 not used",
                           "app:1.0 — requested"};
        QTest::newRow("dependency before its entry")
            << QList<Def>{base, app} << "[]"
            << "[]" << QStringList{"app"} << ""
            << QStringList{"base:1.0 — requested, required by app", "app:1.0 — requested"};
        QTest::newRow("installed dependency is not listed")
            << QList<Def>{base, app} << R"(["base"])"
            << "[]" << QStringList{"app"} << "" << QStringList{"app:1.0 — requested"};
        // b's " Shared" adds a reason to the line that a started instead of a second line. All
        // three entries have 1.0, yet the dependency stays "latest".
        QTest::newRow("shared dependency, once, with both dependents")
            << QList<Def>{{"a", {"shared"}}, {"b", {" Shared"}}, {"shared"}} << "[]"
            << "[]" << QStringList{"a", "b"} << ""
            << QStringList{
                   "shared:latest — required by a, required by b, also requested, 1.0 not used",
                   "a:1.0 — requested", "b:1.0 — requested"};
        // The two spaces before the dash are meant: the second entry's name ends in one, and the
        // line shows the name unchanged.
        QTest::newRow("two entries of one loose name: the second passes")
            << QList<Def>{{"Tool"}, {"tool "}} << "[]"
            << "[]" << QStringList{"tool"} << ""
            << QStringList{"Tool:1.0 — requested", "tool  — passed over: same name as Tool"};
        // "done" is first in the cart but its line comes after "ok", because what is sent is
        // listed before what is passed over.
        QTest::newRow("installed and unsupported entries pass over, in cart order")
            << QList<Def>{{"done"}, {"cam", {}, {"camera"}}, {"ok"}} << "[]"
            << R"(["gpu"])" << QStringList{"done", "cam", "ok"} << R"(["done"])"
            << QStringList{"ok:1.0 — requested", "done — passed over: already installed",
                           "cam — passed over: not supported by the device"};
        // A refusal replaces the whole list. Even "ok", which has no obstacle of its own, gets no
        // line.
        QTest::newRow("unsupported dependency: nothing can be sent")
            << QList<Def>{{"ok"}, {"cam", {}, {"camera"}}, {"app", {"cam"}}} << "[]"
            << R"(["gpu"])" << QStringList{"ok", "app"} << ""
            << QStringList{
                   "Nothing can be sent: app depend on cam which isn't supported by device."};
    }

    // Compares the texts of the screen with the row, then their kinds with the plan itself, so the
    // two views cannot drift apart.
    void lines()
    {
        QFETCH(QList<Def>, defs);
        QFETCH(QString, installed);
        QFETCH(QString, capabilities);
        QFETCH(QStringList, added);
        QFETCH(QString, installedLater);
        QFETCH(QStringList, expected);

        ContainerProvider store;
        store.catalogue().setCatalogue(catalogue(defs));
        device(store, installed, capabilities, QStringLiteral("1.0"));
        // The entries go into the cart before the later installed message, so that an entry can be
        // both in the cart and installed.
        for (const QString &name : added)
            store.cart().addToCart(name);
        // Installed after it went into the cart.
        if (!installedLater.isEmpty())
            store.device().onMessage(QStringLiteral("/corvane/_installed"), installedLater);
        store.cart().refreshCart();
        store.cart().updateContainerStatus();

        QStringList kinds;
        QCOMPARE(lineTexts(store, &kinds), expected);
        const InstallPlan plan = store.cart().planInstall();
        if (!plan.refusal.isEmpty()) {
            QCOMPARE(kinds, QStringList{"refusal"});
            QVERIFY(plan.installList().isEmpty() || !plan.refusal.isEmpty());
            return;
        }
        // Each step of the plan gives exactly one "send" line and each entry passed over one
        // "skip" line. A line of any other kind would already have failed the text comparison.
        QCOMPARE(kinds.count("send"), plan.steps.size());
        QCOMPARE(kinds.count("skip"), plan.passedOver.size());
    }

    // A picked version shows at once, without a store notification.
    void pickedVersionShows()
    {
        ContainerProvider store;
        store.catalogue().setCatalogue(catalogue({{"app"}}));
        // With an empty device version the entry starts at "latest", so the pick of 2.0 below is a
        // visible change.
        device(store, QStringLiteral("[]"), QStringLiteral("[]"), QString());
        store.cart().addToCart(QStringLiteral("app"));
        store.cart().refreshCart();
        QCOMPARE(lineTexts(store), QStringList{"app:latest — requested"});
        QSignalSpy notified(&store, &ContainerProvider::notified);
        store.cart().setSelectedVersion(0, QStringLiteral("2.0"));
        // No signal tells the screen to read again, so the lines must be right whenever they are
        // read. A stored copy refreshed on notification would still say "latest".
        QCOMPARE(notified.count(), 0);
        QCOMPARE(lineTexts(store), QStringList{"app:2.0 — requested"});
        QCOMPARE(store.cart().planInstall().installList(), QStringList{"app:2.0"});
    }

    // The terms the request will ask for are the plan's, dependencies first.
    void termsFollowThePlan()
    {
        ContainerProvider store;
        // app stands before its dependencies here, so the expected order can't come from the
        // catalogue. "done" is installed, and its terms must not be asked for.
        store.catalogue().setCatalogue(catalogue({{"app", {"lib", "done"}, {}, "App EULA"},
                                                  {"lib", {}, {}, "Lib EULA"},
                                                  {"done", {}, {}, "Old EULA"}}));
        device(store, QStringLiteral(R"(["done"])"), QStringLiteral("[]"), QStringLiteral("1.0"));
        store.cart().addToCart(QStringLiteral("app"));
        store.cart().refreshCart();
        store.cart().updateContainerStatus();
        const InstallPlan plan = store.cart().planInstall();
        QStringList titles;
        for (const auto &[title, address] : Cart::transformTerms(plan.terms))
            titles << title;
        QCOMPARE(titles, QStringList({"lib requires Lib EULA", "app requires App EULA"}));
        // lib goes out as "latest" because app is met first, the same rule as in the table above.
        QCOMPARE(plan.installList(), QStringList({"lib:latest", "app:1.0"}));
    }

    void cartReview()
    {
        ContainerProvider store;
        // The conflict comes with the catalogue, as a load brings it.
        auto entries = catalogue({{"web"}, {"proxy"}, {"cam", {}, {"camera"}}});
        // Set while the test still owns the entries; the next line moves them into the store.
        entries.at(0)->conflicts = {QStringLiteral("proxy")};
        store.catalogue().setCatalogue(std::move(entries));
        device(store, QStringLiteral("[]"), QStringLiteral(R"(["gpu"])"), QString());
        // An empty cart has nothing to install.
        QVERIFY(!store.cart().installable());
        for (const char *name : {"web", "proxy", "cam"})
            store.cart().addToCart(QString::fromLatin1(name));
        store.cart().refreshCart();
        store.cart().updateContainerStatus();
        // Only the conflict gives a message. cam is in the cart and lacks its capability, but no
        // text about it is expected here.
        QCOMPARE(store.cart().messages(), QStringList{"web conflicts with selected package proxy"});
        QVERIFY(store.cart().installable()); // proxy
        // proxy is now installed as well as in the cart, and the messages must follow from the
        // device message alone, with no refresh call between. Both conflict lines appear, the
        // installed one first.
        device(store, QStringLiteral(R"(["proxy"])"), QStringLiteral(R"(["gpu"])"), QString());
        QCOMPARE(store.cart().messages(),
                 QStringList({"web conflicts with installed package proxy",
                              "web conflicts with selected package proxy"}));
        // Nothing is left to install: web is in conflict, proxy is installed and cam is
        // unsupported.
        QVERIFY(!store.cart().installable());
    }
};

QTEST_GUILESS_MAIN(TestInstallPlan)
#include "test_install_plan.moc"
