/*
 * Exercises the ways a catalogue gets into the program, over HTTP, from a local file or from the
 * copy shipped with the assets, and the build number check beside them. A case sets routes on a
 * shared local server, points the application's configuration at them with useUrls, then loads
 * through a ContainerService or a ContainerProvider and compares names, logged lines and server
 * hits. A failed connection or broken exchange falls back to the shipped catalogue, while a
 * refused or unusable answer gives an error line and no fallback. The address has to be configured
 * before the fetch or prefetch that is to use it.
 */
#include "CatalogueFetch.h"
#include "CatalogueFixtures.h"
#include "DebugCapture.h"
#include "LocalHttpServer.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Assets.h"
#include "utils/Durations.h"
#include "utils/IconMap.h"
#include "utils/Limits.h"

#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
namespace json = boost::json;
using namespace std::chrono_literals;

namespace {

// Log lines are the visible mark of a failed load. The cases look for this start, or for the full
// line that ends in "Failed to download".
const QString kErrorPrefix = QStringLiteral("Error getting all containers ");

// The extra text goes in before the closing brace, so it has to be empty or begin with a comma. It
// may repeat a key: Boost.JSON keeps the last value of a repeated key, which is how storeLoad
// replaces the arm64 given here.
QByteArray entryJson(const char *extra = "")
{
    return QByteArray(
               R"({"arch": ["arm64"], "dependencies.mandatory": [], "dependencies.recommended": [],
        "categories": [], "conflicts": [], "capabilities": [], "versions": ["1.0"])") +
           extra + "}";
}

// Keeps the order of the catalogue, so comparing the names checks the document order as well.
QStringList names(const ContainerService::Catalogue &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out.append(e->name);
    return out;
}

// Reads the file straight from the source tree and not through Assets, so a changed assets root
// does not affect it. An unreadable file gives an empty catalogue.
ContainerService::Catalogue shippedCatalogue()
{
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/assets/data.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    QString error;
    return ContainerService::parseCatalogue(text.toStdString(), &error);
}

} // namespace

// The server lives through all cases with its routes and hit counts, so a case that counts hits
// uses a path of its own or starts from a count taken beforehand.
class TestCatalogueLoad : public QObject
{
    Q_OBJECT

    LocalHttpServer *m_server = nullptr;
    // Each case its own: a prefetch of one case is never taken over by another.
    std::unique_ptr<ContainerService> m_service;
    // Replaced in init, after cleanup has destroyed the service, so the directory is not deleted
    // while a service of the same case still exists.
    std::unique_ptr<QTemporaryDir> m_cache;

    // Replaces the whole application configuration. Without a version address it fills in
    // /version.json on the local server, so a case that forgets it still asks nobody outside.
    void useUrls(const QString &dataUrl, const QString &versionUrl = {}, bool isLocal = false)
    {
        Configmodel config;
        config.dataUrl = dataUrl;
        config.versionUrl = versionUrl.isEmpty() ? m_server->url("/version.json") : versionUrl;
        config.isLocal = isLocal;
        setAppConfig(config);
    }

    ContainerService::Catalogue fetch() { return fixtures::fetchCatalogue(*m_service, 20000); }
    QString fetchBuildNumber() { return fixtures::fetchBuildNumber(*m_service, 20000); }

private slots:
    void initTestCase()
    {
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        // The test object is the parent and deletes the server.
        m_server = new LocalHttpServer(this);
        QVERIFY(m_server->isListening());
        // Guards the fallback cases: if the shipped file could not be read, they would compare one
        // empty list with another and pass.
        QVERIFY(shippedCatalogue().size() >= 25);
    }

    void init()
    {
        // What one case's downloads save is never another's saved copy.
        m_cache = std::make_unique<QTemporaryDir>();
        // Comes before the service is made, so that the service cannot pick up the directory of
        // the previous case.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
        m_service = std::make_unique<ContainerService>();
    }
    void cleanup() { m_service.reset(); }

    void download_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("errorLine");

        // The accented letter takes two bytes in UTF-8 and one in ISO-8859-1. A hex escape takes
        // in all hex digits that follow it; here the quote ends it.
        const QByteArray cafeUtf8 = "{\"Caf\xc3\xa9\": " + entryJson() + "}";
        const QByteArray cafeLatin1 = "{\"Caf\xe9\": " + entryJson() + "}";
        const QString cafe = QStringLiteral(u"Café");
        QTest::newRow("utf-8 charset") << QByteArray("application/json; charset=utf-8") << cafeUtf8
                                       << QStringList{cafe} << false;
        QTest::newRow("UTF-8 quoted, upper case")
            << QByteArray("application/json; Charset=\"UTF-8\"") << cafeUtf8 << QStringList{cafe}
            << false;
        // The two UTF-8 bytes come out as two separate characters. The encoding is not guessed
        // from the content: without a charset the text is read as ISO-8859-1.
        QTest::newRow("no charset: ISO-8859-1")
            << QByteArray("application/json") << cafeUtf8
            << QStringList{QString::fromLatin1("Caf\xc3\xa9")} << false;
        QTest::newRow("no content type")
            << QByteArray() << cafeLatin1 << QStringList{cafe} << false;
        QTest::newRow("iso-8859-1 charset") << QByteArray("application/json; charset=iso-8859-1")
                                            << cafeLatin1 << QStringList{cafe} << false;
        QTest::newRow("unknown charset: ISO-8859-1")
            << QByteArray("application/json; charset=x-klingon") << cafeLatin1 << QStringList{cafe}
            << false;
        const QString utf16Text = QString::fromUtf8(cafeUtf8);
        // The bytes are copied as they lie in memory, two for each UTF-16 unit and without a byte
        // order mark, so this row needs a little-endian machine.
        QTest::newRow("utf-16le charset")
            << QByteArray("application/json; charset=utf-16le")
            << QByteArray(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2)
            << QStringList{cafe} << false;
        // The byte e9 opens a longer UTF-8 sequence that the quote after it cannot continue. The
        // text is refused as a whole and not patched with replacement characters.
        QTest::newRow("invalid UTF-8 with utf-8 charset")
            << QByteArray("application/json; charset=utf-8") << cafeLatin1 << QStringList{} << true;
        // Entries are read in order and the first bad one ends the reading: A and B stay, C has a
        // number where a list belongs, and D is lost although it is well formed. An error line is
        // written even though entries are returned.
        QTest::newRow("third member invalid")
            << QByteArray("application/json")
            << "{\"A\": " + entryJson() + ", \"B\": " + entryJson() +
                   ", \"C\": {\"arch\": 1}, \"D\": " + entryJson() + "}"
            << QStringList{"A", "B"} << true;
        QTest::newRow("top-level array")
            << QByteArray("application/json") << "[" + entryJson() + "]" << QStringList{} << true;
        QTest::newRow("top-level array, entry with a picture")
            << QByteArray("application/json") << QByteArray(R"([{"picture":"x"}])") << QStringList{}
            << true;
        // The brackets balance, so the depth alone is the reason to refuse. Unlike the row with
        // the bad third member even A is lost, because the text has to parse as JSON before
        // entries are read from it.
        QTest::newRow("nested deeper than the reader allows")
            << QByteArray("application/json")
            << "{\"A\": " + entryJson() + ", \"B\": " + QByteArray(100000, '[') +
                   QByteArray(100000, ']') + "}"
            << QStringList{} << true;
    }

    void download()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(bool, errorLine);
        m_server->routeBody("/data.json", body, contentType);
        useUrls(m_server->url("/data.json"));
        DebugCapture capture;
        // The fetched variable hides the helper of the same name, hence the leading colons.
        QCOMPARE(::names(fetch()), names);
        QCOMPARE(capture.containsPrefix(kErrorPrefix), errorLine);
    }

    void badStatusHasNoFallback_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
        // A success in HTTP terms, but one that brings no content, so it counts as a failed
        // download like the other two.
        QTest::newRow("204") << 204;
    }

    void badStatusHasNoFallback()
    {
        QFETCH(int, status);
        // The body is a good catalogue, so the empty result shows that the status decides. It also
        // rules out the shipped catalogue, which would not be empty.
        m_server->routeBody("/status", "{\"A\": " + entryJson() + "}", "application/json", status);
        useUrls(m_server->url("/status"));
        DebugCapture capture;
        QVERIFY(fetch().empty());
        QCOMPARE(capture.count(kErrorPrefix + "Failed to download"), 1);
    }

    void redirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("followed");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("3") << 3 << true;
        // Five redirects are still followed. The sixth is one too many and ends like the loop,
        // with a single error line and no fallback.
        QTest::newRow("5") << 5 << true;
        QTest::newRow("6") << 6 << false;
        QTest::newRow("loop") << -1 << false;
    }

    void redirects()
    {
        QFETCH(int, hops);
        QFETCH(bool, followed);
        m_server->routeBody("/final.json", "{\"Final\": " + entryJson() + "}",
                            "application/json; charset=utf-8");
        if (hops < 0) {
            m_server->redirect("/loop-a", "/loop-b", 301);
            m_server->redirect("/loop-b", "/loop-a", 307);
            useUrls(m_server->url("/loop-a"));
        } else {
            // For three hops /hop3-0 leads to /hop3-1, that to /hop3-2 and that to /final.json,
            // with the statuses 302, 301 and 302. The hop count is part of the path, so the rows
            // do not overwrite each other's routes.
            for (int i = 0; i < hops; ++i) {
                const QString next = i + 1 == hops
                                         ? QStringLiteral("/final.json")
                                         : QStringLiteral("/hop%1-%2").arg(hops).arg(i + 1);
                m_server->redirect(QStringLiteral("/hop%1-%2").arg(hops).arg(i), next,
                                   i % 2 ? 301 : 302);
            }
            useUrls(m_server->url(QStringLiteral("/hop%1-0").arg(hops)));
        }
        DebugCapture capture;
        const auto entries = fetch();
        if (followed) {
            QCOMPARE(names(entries), QStringList{"Final"});
            QVERIFY(!capture.containsPrefix(kErrorPrefix));
        } else {
            QVERIFY(entries.empty());
            QCOMPARE(capture.count(kErrorPrefix + "Failed to download"), 1);
        }
    }

    // Nothing listens on the port, so there is no HTTP answer to judge. The shipped catalogue
    // steps in without an error line.
    void unreachableUsesShippedCatalogue()
    {
        useUrls(QStringLiteral("http://127.0.0.1:%1/data.json").arg(LocalHttpServer::unusedPort()));
        DebugCapture capture;
        QCOMPARE(names(fetch()), names(shippedCatalogue()));
        QVERIFY(!capture.containsPrefix(kErrorPrefix));
    }

    void unresolvableHostUsesShippedCatalogue()
    {
        // The top-level name "invalid" is reserved and does not resolve, so the failure comes
        // before a connection is tried.
        useUrls(QStringLiteral("http://catalogue.invalid/data.json"));
        QCOMPARE(names(fetch()), names(shippedCatalogue()));
    }

    void brokenExchangeUsesShippedCatalogue()
    {
        LocalHttpServer::Response cut;
        cut.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        cut.body = "{\"A\": " + entryJson() + "}";
        // The reply starts like a good one and then breaks off. The result must be the shipped
        // names and not A, so nothing of a partial body may be used.
        cut.cutShort = true;
        m_server->route("/cut.json", cut);
        useUrls(m_server->url("/cut.json"));
        QCOMPARE(names(fetch()), names(shippedCatalogue()));
    }

    // When both the download and the fallback fail, the load still ends, with an empty catalogue
    // and an error line.
    void missingShippedCatalogue()
    {
        QTemporaryDir empty;
        Assets::setRoot(empty.path());
        useUrls(QStringLiteral("http://127.0.0.1:%1/data.json").arg(LocalHttpServer::unusedPort()));
        DebugCapture capture;
        QVERIFY(fetch().empty());
        QVERIFY(capture.containsPrefix(kErrorPrefix));
        // The root is shared by the whole process, and later cases need the real assets again.
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
    }

    // An address that is not HTTP is taken as a plain path, so the blank in the file name needs no
    // escaping. The content is read as UTF-8, unlike a download without a charset, and a missing
    // file is an error with no fallback.
    void localFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("my catalogue.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"Caf\xc3\xa9\": " + entryJson() + ", \"B\": " + entryJson() +
                   "}"); // read as UTF-8
        // Writes out the buffered text before the service opens the file by name.
        file.close();
        useUrls(path);
        QCOMPARE(names(fetch()), (QStringList{QStringLiteral(u"Café"), "B"}));

        DebugCapture capture;
        useUrls(dir.filePath(QStringLiteral("missing.json")));
        QVERIFY(fetch().empty());
        QVERIFY(capture.containsPrefix(kErrorPrefix));

        // Another scheme is a path too, so it is not found.
        capture.clear();
        useUrls(QUrl::fromLocalFile(path).toString());
        QVERIFY(fetch().empty());
        QVERIFY(capture.containsPrefix(kErrorPrefix));
    }

    // Past the limit the download stops, announced or not, with no fallback.
    void tooLargeStops_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced length") << true;
        QTest::newRow("no length") << false;
    }

    void tooLargeStops()
    {
        QFETCH(bool, announced);
        // The limit is a global that the loading code reads, so the old value is kept and put back
        // at the end for the cases that follow.
        const auto saved = limits::catalogueBytes;
        limits::catalogueBytes = 64 * 1024;
        const QByteArray small = "{\"A\": " + entryJson() + "}";
        QByteArray large = "{\"A\": " + entryJson() + ", \"pad\": \"";
        // The padding alone fills the 65536 bytes, so the text around it takes the body over the
        // limit.
        large += QByteArray(limits::catalogueBytes, 'x') + "\"}";
        m_server->routeBody("/small.json", small, "application/json");
        LocalHttpServer::Response response;
        response.body = large;
        response.omitLength = !announced;
        m_server->route("/large.json", response);

        useUrls(m_server->url("/small.json"));
        // Shows that the lowered limit lets a small body through. This good download must not
        // stand in for the refused one below either.
        QCOMPARE(names(fetch()), QStringList{"A"});

        useUrls(m_server->url("/large.json"));
        DebugCapture capture;
        // Entry A comes first in the large body and would fit the limit by itself, yet nothing is
        // returned: an oversized body is dropped as a whole.
        QVERIFY(fetch().empty());
        QVERIFY(capture.lines().contains(kErrorPrefix + "Failed to download"));

        // A local file of that size is refused too.
        QTemporaryDir dir;
        QFile file(dir.filePath("big.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(large);
        file.close();
        capture.clear();
        useUrls(file.fileName());
        QVERIFY(fetch().empty());
        QVERIFY(capture.containsPrefix(kErrorPrefix));
        limits::catalogueBytes = saved;
    }

    void unparsableAddress()
    {
        // The bracket of the IPv6 address is not closed, so no valid address results. This counts
        // as an error and not as an unreachable server, and so the shipped catalogue is not used.
        useUrls(QStringLiteral("http://[::1"));
        DebugCapture capture;
        QVERIFY(fetch().empty());
        QVERIFY(capture.containsPrefix(kErrorPrefix));
    }

    // A result needs status 200 and an object with a text under "build_number". The number 27 is
    // refused where the text "27" is accepted, and a bare 27 is valid JSON but not an object. The
    // 404 row has a good body, so its status must be what refuses it.
    void buildNumber_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("string") << 200 << QByteArray(R"({"build_number": "27", "other": 1})")
                                << "27";
        QTest::newRow("number") << 200 << QByteArray(R"({"build_number": 27})") << "-1";
        QTest::newRow("missing") << 200 << QByteArray(R"({"build": "27"})") << "-1";
        QTest::newRow("null") << 200 << QByteArray(R"({"build_number": null})") << "-1";
        QTest::newRow("array") << 200 << QByteArray(R"(["27"])") << "-1";
        QTest::newRow("not JSON") << 200 << QByteArray("27") << "-1";
        QTest::newRow("garbage") << 200 << QByteArray("<html>") << "-1";
        QTest::newRow("404") << 404 << QByteArray(R"({"build_number": "27"})") << "-1";
    }

    void buildNumber()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        m_server->routeBody("/version.json", body, "application/json", status);
        useUrls(m_server->url("/data.json"));
        DebugCapture capture;
        QCOMPARE(fetchBuildNumber(), expected);
        // All failures share the answer -1 and log exactly one line; a success logs none.
        QCOMPARE(capture.count("Failed to get version!"), expected == "-1" ? 1 : 0);
    }

    // The build number has no shipped fallback: an unreachable server gives the same -1 as a bad
    // answer.
    void buildNumberUnreachable()
    {
        useUrls({},
                QStringLiteral("http://127.0.0.1:%1/v.json").arg(LocalHttpServer::unusedPort()));
        DebugCapture capture;
        QCOMPARE(fetchBuildNumber(), QStringLiteral("-1"));
        QCOMPARE(capture.count("Failed to get version!"), 1);
    }

    // The build number is the text after the plus sign, and it is empty when there is no plus or
    // nothing follows it. The program's own version text has to carry one, since updateNotice_data
    // builds its rows from it.
    void ownBuildNumber()
    {
        QCOMPARE(Catalogue::buildNumberOf("1.0.0+27"), QStringLiteral("27"));
        QCOMPARE(Catalogue::buildNumberOf("1.0.0"), QString());
        QCOMPARE(Catalogue::buildNumberOf("1.0.0+"), QString());
        QVERIFY(!Catalogue::ownBuildNumber().isEmpty());
        QCOMPARE(Catalogue::ownBuildNumber(), Catalogue::buildNumberOf(CORVANE_VERSION_TEXT));
    }

    void updateNotice_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isLocal");
        QTest::addColumn<bool>("shown");
        const QByteArray own = Catalogue::ownBuildNumber().toUtf8();
        QTest::newRow("same build")
            << QByteArray("{\"build_number\": \"" + own + "\"}") << false << false;
        // Adding a digit to the text gives a larger number whatever the build is: 27 would become
        // 271.
        QTest::newRow("newer build")
            << QByteArray("{\"build_number\": \"" + own + "1\"}") << false << true;
        // A lower number is announced too, so the check looks for a difference and not for a newer
        // build.
        QTest::newRow("older build") << QByteArray("{\"build_number\": \"0\"}") << false << true;
        // The read gives -1, which differs from the program's own number as well but must not lead
        // to a notice.
        QTest::newRow("failed read") << QByteArray("{\"build_number\": 5}") << false << false;
        QTest::newRow("local mode") << QByteArray("{\"build_number\": \"0\"}") << true << false;
    }

    void updateNotice()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isLocal);
        QFETCH(bool, shown);
        m_server->routeBody("/version.json", body, "application/json");
        useUrls(m_server->url("/data.json"), {}, isLocal);
        // Earlier cases and rows have already asked for this path, so hits are counted from here.
        const int before = m_server->hits("/version.json");
        ContainerProvider store;
        QSignalSpy notice(&store.catalogue(), &Catalogue::displayUpdateInfo);
        store.catalogue().checkForUpdate();
        if (!isLocal)
            QTRY_COMPARE(m_server->hits("/version.json"), before + 1);
        // A hit shows that the request arrived, not that its answer was handled, so the event loop
        // runs a little longer. That also gives an unwanted request in local mode the time to show
        // up.
        QTest::qWait(100);
        QCOMPARE(notice.size(), shown ? 1 : 0);
        QCOMPARE(m_server->hits("/version.json"), before + (isLocal ? 0 : 1));
        if (shown)
            QCOMPARE(notice.at(0).at(1).toInt(), int(durations::updateNotice.count()));
    }

    void storeLoad()
    {
        // Four entries, each with a purpose below: "zeta" and "Beta" name the section Tools with
        // different icons, "beta" names no section, and "beta" and "Beta" differ in case alone and
        // must stay two entries.
        const QByteArray doc =
            R"({
            "zeta": )" +
            entryJson(
                R"(, "license": "MIT", "arch": ["armhf", "arm64"], "section": [{"name": "Tools", "icon": "build", "subsection": "Net", "subicon": "lan"}])") +
            R"(,
            "Alpha": )" +
            entryJson(
                R"(, "license": "GPL-2.0", "arch": ["amd64"], "section": [{"name": "Demos", "icon": "star"}])") +
            R"(,
            "beta": )" +
            entryJson(R"(, "license": "MIT")") + R"(,
            "Beta": )" +
            entryJson(
                R"(, "section": [{"name": "Tools", "icon": "handyman", "subsection": "Disk", "subicon": "save"}])") +
            R"(
        })";
        m_server->routeBody("/store.json", doc, "application/json; charset=utf-8");
        useUrls(m_server->url("/store.json"));
        ContainerProvider store;
        // A store counts as loading from the start, before a load has been asked for.
        QVERIFY(store.catalogue().isLoading());
        QSignalSpy notified(&store, &ContainerProvider::notified);
        QSignalSpy loaded(&store.catalogue(), &Catalogue::containersLoaded);
        QSignalSpy treeChanged(&store.catalogue(), &Catalogue::categoryTreeChanged);
        store.catalogue().getContainers();
        QVERIFY(loaded.wait(20000));
        QCOMPARE(notified.size(), 1);
        QVERIFY(!store.catalogue().isLoading());
        QStringList all;
        for (const auto &e : store.catalogue().containers())
            all.append(e->name);
        QCOMPARE(all, (QStringList{"zeta", "Alpha", "beta", "Beta"}));
        QStringList shown;
        for (const ContainerModel *e : store.catalogue().displayed().entries())
            shown.append(e->name);
        // Sorted by character code, which puts Beta before beta, while containers() above keeps
        // the document's order. None of the entries has records, so a load shows the catalogue
        // without running the filters.
        QCOMPARE(shown, (QStringList{"Alpha", "Beta", "beta", "zeta"}));
        QCOMPARE(store.catalogue().displayedModel()->count(), 4);
        QCOMPARE(store.catalogue().containersModel()->count(), 4);
        QCOMPARE(store.catalogue().displayed().architectures(),
                 (QStringList{"amd64", "arm64", "armhf"}));
        QCOMPARE(store.catalogue().displayed().licenses(), (QStringList{"MIT", "GPL-2.0"}));
        QCOMPARE(treeChanged.size(), 1);
        const QVariantList tree = store.catalogue().categoryTree();
        QStringList sections;
        for (const QVariant &s : tree)
            sections.append(s.toMap().value("name").toString());
        // Misc comes from beta, which names no section. The tree does not follow the document,
        // where Tools is met first.
        QCOMPARE(sections, (QStringList{"Demos", "Misc", "Tools"}));
        const QVariantMap tools = tree[2].toMap();
        // The icon "build" from zeta, the first entry in the document to name Tools, stands; the
        // "handyman" that Beta gives does not replace it.
        QCOMPARE(tools.value("iconText").toString(), IconMap::FromString(u"build").text());
        QCOMPARE(tools.value("iconFamily").toString(), QStringLiteral("Corvane Material Icons"));
        QStringList subs;
        for (const QVariant &s : tools.value("children").toList())
            subs.append(s.toMap().value("name").toString());
        QCOMPARE(subs, (QStringList{"Disk", "Net"}));

        // A second load: a smaller catalogue; the tree keeps its nodes, lists only grow.
        m_server->routeBody(
            "/store.json",
            "{\"Gamma\": " +
                entryJson(
                    R"(, "license": "BSD", "section": [{"name": "Audio", "icon": "speaker"}])") +
                "}",
            "application/json");
        // The spy on the tree is not cleared along with this one, so its count of 2 below covers
        // both loads.
        notified.clear();
        store.catalogue().getContainers();
        QVERIFY(loaded.wait(20000));
        QCOMPARE(notified.size(), 1);
        QCOMPARE(store.catalogue().containers().size(), std::size_t(1));
        QCOMPARE(store.catalogue().displayedModel()->count(), 1);
        // The earlier licences remain although no current entry has them, and BSD is added at the
        // end. The entries themselves are replaced, as the single container shows.
        QCOMPARE(store.catalogue().displayed().licenses(), (QStringList{"MIT", "GPL-2.0", "BSD"}));
        sections.clear();
        for (const QVariant &s : store.catalogue().categoryTree())
            sections.append(s.toMap().value("name").toString());
        // Audio lands between Demos and Misc, so the order is not purely alphabetical.
        QCOMPARE(sections, (QStringList{"Demos", "Audio", "Misc", "Tools"}));
        QCOMPARE(treeChanged.size(), 2);
    }

    // A failed load ends like a good one as far as the store is concerned: containersLoaded is
    // emitted and isLoading turns false, so whoever waits for either is released.
    void storeLoad404()
    {
        useUrls(m_server->url("/nothing-here.json"));
        ContainerProvider store;
        QSignalSpy loaded(&store.catalogue(), &Catalogue::containersLoaded);
        DebugCapture capture;
        store.catalogue().getContainers();
        QVERIFY(loaded.wait(20000));
        QVERIFY(store.catalogue().containers().empty());
        QVERIFY(!store.catalogue().isLoading());
        QCOMPARE(capture.count(kErrorPrefix + "Failed to download"), 1);
    }

    // The start-up prefetch: the next getAll takes its result over, whether it is
    // still under way or already finished, without asking again; later ones ask anew.
    void prefetchTakenOverOnce_data()
    {
        QTest::addColumn<bool>("settleFirst");
        QTest::newRow("still under way") << false;
        QTest::newRow("already finished") << true;
    }

    void prefetchTakenOverOnce()
    {
        QFETCH(bool, settleFirst);
        // A path for each row keeps the hit counts apart, so both rows start from zero.
        const QString path = QStringLiteral("/prefetch-%1.json").arg(int(settleFirst));
        m_server->routeBody(path, "{\"B\": " + entryJson() + ", \"A\": " + entryJson() + "}",
                            "application/json");
        useUrls(m_server->url(path));
        m_service->prefetchCatalogue();
        if (settleFirst) {
            QTRY_COMPARE(m_server->hits(path), 1);
            QTest::qWait(200); // (whichever way it goes, the outcome is the same)
        }
        QCOMPARE(names(fetch()), (QStringList{"B", "A"}));
        // Still one request, so the fetch was answered by the prefetch. That uses the result up,
        // and the next fetch raises the count to two.
        QCOMPARE(m_server->hits(path), 1);
        QCOMPARE(names(fetch()), (QStringList{"B", "A"}));
        QCOMPARE(m_server->hits(path), 2);
    }

    // A prefetch for another address than getAll's, or one of another service, is not used.
    void prefetchNotTakenOver()
    {
        m_server->routeBody("/old.json", "{\"Old\": " + entryJson() + "}", "application/json");
        m_server->routeBody("/new.json", "{\"New\": " + entryJson() + "}", "application/json");
        useUrls(m_server->url("/old.json"));
        m_service->prefetchCatalogue();
        // A fetch goes by the address configured when it starts. The prefetched catalogue belongs
        // to another one, so a request of its own is made.
        useUrls(m_server->url("/new.json"));
        QCOMPARE(names(fetch()), QStringList{"New"});
        QCOMPARE(m_server->hits("/new.json"), 1);

        useUrls(m_server->url("/old.json"));
        m_service->prefetchCatalogue();
        // Destroys the service that started the prefetch; the new one has nothing to take over and
        // must ask for itself.
        m_service = std::make_unique<ContainerService>();
        QCOMPARE(names(fetch()), QStringList{"Old"});
        // Both prefetches asked, then getAll on its own.
        QTRY_COMPARE(m_server->hits("/old.json"), 3);
    }

    // A store destroyed while its load is under way is not called back.
    void storeGoneBeforeAnswer()
    {
        m_server->routeBody("/late.json", "{\"A\": " + entryJson() + "}", "application/json");
        useUrls(m_server->url("/late.json"));
        auto *store = new ContainerProvider;
        store->catalogue().getContainers();
        // Deleted before the event loop had a chance to deliver the answer. There is no value to
        // compare afterwards: a callback into the deleted store would show as a crash while the
        // loop runs on below.
        delete store;
        QTRY_COMPARE(m_server->hits("/late.json"), 1);
        QTest::qWait(100);
    }

    // A prefetch whose server never answers ends with the application's event loop,
    // before the process tears down what its thread uses. (Last: it quits the loop.)
    void prefetchEndsWithTheApplication()
    {
        // Counts threads through Linux's /proc, where comm holds a thread's name. The kernel cuts
        // names to 15 characters, so the start of the name is compared and not the whole.
        const auto prefetchThreads = [] {
            int count = 0;
            for (const QFileInfo &task :
                 QDir("/proc/self/task").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile comm(task.filePath() + "/comm");
                if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("catalogue pre"))
                    ++count;
            }
            return count;
        };
        // Takes connections and never sends a byte, so the prefetch cannot finish by itself.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        useUrls(QStringLiteral("http://127.0.0.1:%1/catalogue.json").arg(silent.serverPort()));
        m_service->prefetchCatalogue();
        // Waits until the prefetch has connected, so its thread is known to be at work when it is
        // counted.
        QTRY_VERIFY(silent.hasPendingConnections() || silent.nextPendingConnection());
        QCOMPARE(prefetchThreads(), 1);
        // Calling quit has no effect while no loop runs, so it is queued and takes place inside
        // exec. The service still exists at this point, so the end of the loop, and not the
        // service's destructor, has to stop the prefetch.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        // Ended, not abandoned (the system thread may take a moment to leave the list).
        QTRY_COMPARE(prefetchThreads(), 0);
    }
};

// The cases run directly from this main, outside a running application loop, so signals and
// network answers arrive while a case waits with QTRY, qWait or a spy.
QTEST_GUILESS_MAIN(TestCatalogueLoad)
#include "test_catalogue_load.moc"
