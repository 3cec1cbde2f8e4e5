// The last good catalogue kept and shown: a store starting with a saved copy,
// the download replacing it in place, failures that leave it standing, bad
// saved files, the shipped copy after a stall, and Retry.
#include "CatalogueFetch.h"
#include "DebugCapture.h"
#include "LocalHttpServer.h"
#include "models/ConfigModel.h"
#include "models/ContainerModel.h"
#include "providers/ContainerProvider.h"
#include "services/CatalogueCache.h"
#include "services/ContainerService.h"
#include "utils/Assets.h"
#include "utils/Durations.h"
#include "utils/Limits.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

using fixtures::names;
using fixtures::shippedNames;

// Entries named `names`, each with `summary`; "gamma" with "gamma" in it too.
QByteArray document(const QStringList &names, const QByteArray &summary)
{
    QByteArray text = "{";
    for (const QString &name : names) {
        if (text.size() > 1)
            text += ",";
        text +=
            "\"" + name.toUtf8() +
            R"(": {"arch": ["arm64"], "dependencies.mandatory": [], "dependencies.recommended": [],
            "categories": [], "conflicts": [], "capabilities": [], "versions": ["1.0"], "license": "MIT",
            "arch.specific": {"arm64": {"public": false, "size": 1, "versions": ["1.0"], "additionalterms": {}}},
            "summary": ")" +
            summary + " " + name.toUtf8() + "\"}";
    }
    return text + "}";
}

QStringList sequence(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("%1-%2").arg(prefix).arg(i, 2, 10, QLatin1Char('0')));
    return out;
}

QStringList names(const QList<ContainerModel *> &entries)
{
    QStringList out;
    for (const ContainerModel *e : entries)
        out.append(e->name);
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDateTime kSavedAt = QDateTime::fromString("2025-03-04T05:06:07Z", Qt::ISODate);
const QString kSavedLine = QStringLiteral(
    u"Saved catalogue from 4 Mar 2025, 05:06 — the catalogue server cannot be reached.");
const QString kShippedLine =
    QStringLiteral(u"Shipped catalogue — the catalogue server cannot be reached.");

// Whether a model told its views to start over at any point.
struct ResetCount
{
    explicit ResetCount(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++count; });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

class TestCatalogueSaved : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<LocalHttpServer> m_server;

    void useDataUrl(const QString &dataUrl)
    {
        Configmodel config;
        config.dataUrl = dataUrl;
        config.versionUrl = m_server->url("/version.json");
        setAppConfig(config);
    }

    static void save(const QString &address, const QByteArray &doc)
    {
        QVERIFY(CatalogueCache().save(address, kSavedAt,
                                      std::string_view(doc.constData(), std::size_t(doc.size()))));
    }

    static QStringList shown(ContainerProvider &store)
    {
        return names(store.catalogue().displayed().entries());
    }

private slots:
    void initTestCase()
    {
        // The line's time is local time: the test's local time is UTC.
        qputenv("TZ", "UTC");
        tzset();
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
    }

    void init()
    {
        m_cache = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
        useDataUrl(m_server->url("/data.json"));
        // Short only in the cases of a silent server: one that answers at once
        // may still take a while on a busy machine.
        durations::downloadStall = 60s;
    }

    void cleanup()
    {
        m_server.reset();
        durations::downloadStall = 15s;
    }

    // The saved copy fills the list before the web answers; the download then
    // takes its place row by row: what stayed keeps its row, its cart membership
    // and its version, the filters that ran apply to the new entries.
    void savedThenReplacedInPlace_data()
    {
        QTest::addColumn<bool>("prefetch");
        QTest::newRow("first load") << false;
        QTest::newRow("start-up prefetch") << true;
    }

    void savedThenReplacedInPlace()
    {
        QFETCH(bool, prefetch);
        // The answer is held back for as long as the case works on the saved copy.
        QStringList saved = sequence("entry", 30);
        saved.append("gamma");
        QStringList fresh = saved;
        fresh.removeAll("entry-05");
        fresh.append("entry-new");
        save(m_server->url("/data.json"), document(saved, "old"));
        LocalHttpServer::Response held;
        held.body = document(fresh, "new");
        held.held = true;
        m_server->route("/data.json", held);

        ContainerProvider store;
        if (prefetch)
            store.containerService().prefetchCatalogue();
        Catalogue &catalogue = store.catalogue();
        ContainerListModel *displayed = catalogue.displayedModel();
        QAbstractItemModelTester shownTester(
            displayed, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester allTester(catalogue.containersModel(),
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester cartTester(store.cart().listModel(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        catalogue.getContainers();
        QTRY_VERIFY(!catalogue.isLoading());
        QCOMPARE(catalogue.origin(), Catalogue::Origin::Saved);
        QCOMPARE(catalogue.savedAt(), kSavedAt);
        QCOMPARE(shown(store).size(), saved.size());
        // The download may still answer: nothing is said yet.
        QCOMPARE(catalogue.originNotice(), QString());
        QTRY_COMPARE(m_server->heldCount("/data.json"), 1);

        // Someone at work on the saved copy: a search, a cart, a chosen version.
        store.cart().addToCart("gamma");
        store.cart().refreshCart();
        store.cart().setSelectedVersion(0, "1.0");
        catalogue.displayed().setNameFilter("entry-0");
        catalogue.displayed().applyFilters();
        QCOMPARE(shown(store), sequence("entry", 10));
        ContainerModel *kept = catalogue.containerByName("entry-03");
        ContainerModel *inCart = catalogue.containerByName("gamma");
        const int keptRow = int(displayed->entries().indexOf(kept));
        ResetCount shownResets(displayed), allResets(catalogue.containersModel()),
            cartResets(store.cart().listModel());
        QSignalSpy inserted(displayed, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(displayed, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(displayed, &QAbstractItemModel::dataChanged);

        m_server->release("/data.json");
        QTRY_COMPARE(catalogue.origin(), Catalogue::Origin::Downloaded);
        QCOMPARE(catalogue.originNotice(), QString());
        QCOMPARE(shownResets.count + allResets.count + cartResets.count, 0);
        // Rows in place: the same objects; one went, one came, the rest changed.
        QCOMPARE(catalogue.containerByName("entry-03"), kept);
        QCOMPARE(int(displayed->entries().indexOf(kept)), keptRow);
        QCOMPARE(kept->summary.value_or(QString()), QStringLiteral("new entry-03"));
        QCOMPARE(displayed->data(displayed->index(keptRow), ContainerListModel::SummaryRole),
                 QVariant(QStringLiteral("new entry-03")));
        QCOMPARE(removed.size(), 1);
        QVERIFY(changed.size() >= 1);
        QVERIFY(inserted.isEmpty()); // "entry-new" does not pass the search
        QStringList expected = sequence("entry", 10);
        expected.removeAll("entry-05");
        QCOMPARE(shown(store), expected);
        QCOMPARE(catalogue.displayed().nameFilter(), QStringLiteral("entry-0"));
        QCOMPARE(names(catalogue.containers()), fresh);
        // The cart kept its entry and its version.
        QCOMPARE(catalogue.containerByName("gamma"), inCart);
        QVERIFY(inCart->inCart);
        QCOMPARE(inCart->selectedVersion, std::optional<QString>("1.0"));
        QCOMPARE(store.cart().count(), 1);
        QCOMPARE(store.cart().cart(), QList<ContainerModel *>{inCart});
        // And the download is what is kept now.
        QString why;
        const QByteArray file = fileBytes(CatalogueCache::defaultPath());
        const auto now = CatalogueCache::decode(file, m_server->url("/data.json"), &why);
        QVERIFY2(now, qPrintable(why));
        QCOMPARE(QByteArray(now->document.data(), qsizetype(now->document.size())),
                 document(fresh, "new"));
        QVERIFY(now->fetchedAt > kSavedAt);
        QCOMPARE(m_server->hits("/data.json"), 1);
    }

    // A download that gives no catalogue leaves the saved copy standing, and the line says so.
    void failedDownloadKeepsSaved_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("line");
        QTest::newRow("accepts, never answers") << "silent"
                                                << "Error getting all containers The server "
                                                   "stopped answering: nothing arrived for 0.4 s";
        QTest::newRow("nobody listens") << "refused" << QString();
        QTest::newRow("404") << "404"
                             << "Error getting all containers Failed to download";
        QTest::newRow("past the size limit") << "large"
                                             << "Error getting all containers Failed to download";
        QTest::newRow("an entry that does not read")
            << "unreadable"
            << "Error getting all containers Entry \"B\": \"arch\" must be an array of strings";
        QTest::newRow("dies halfway") << "dies" << QString();
    }

    void failedDownloadKeepsSaved()
    {
        QFETCH(QString, failure);
        QFETCH(QString, line);
        const auto limit = limits::catalogueBytes;
        if (failure == "large")
            limits::catalogueBytes = 64 * 1024;
        QString address = m_server->url("/data.json");
        LocalHttpServer::Response response;
        response.body = document({"A"}, "fresh");
        if (failure == "silent") {
            response.silent = true;
            durations::downloadStall = 400ms;
        } else if (failure == "refused") {
            address =
                QStringLiteral("http://127.0.0.1:%1/data.json").arg(LocalHttpServer::unusedPort());
            useDataUrl(address);
        } else if (failure == "404") {
            response.status = 404;
        } else if (failure == "large") {
            response.body = QByteArray(limits::catalogueBytes + 1, ' ');
        } else if (failure == "unreadable") {
            response.body = document({"A"}, "fresh").chopped(1) + R"(, "B": {"arch": 1}})";
        } else if (failure == "dies") {
            response.closeAfter = response.body.size() / 2;
        }
        m_server->route("/data.json", response);
        const QStringList saved{"saved-1", "saved-2"};
        save(address, document(saved, "old"));
        const QByteArray savedFile = fileBytes(CatalogueCache::defaultPath());

        ContainerProvider store;
        QSignalSpy loaded(&store.catalogue(), &Catalogue::containersLoaded);
        DebugCapture capture;
        store.catalogue().getContainers();
        QTRY_COMPARE(store.catalogue().originNotice(), kSavedLine);
        limits::catalogueBytes = limit;
        QCOMPARE(loaded.size(), 2); // the saved copy, then the download's end
        QCOMPARE(store.catalogue().origin(), Catalogue::Origin::Saved);
        QCOMPARE(shown(store), saved);
        QCOMPARE(capture.lines(), line.isEmpty() ? QStringList() : QStringList{line});
        QCOMPARE(fileBytes(CatalogueCache::defaultPath()), savedFile);
    }

    // Without a saved copy the rules stand: a stall is a broken connection, so the
    // shipped copy shows, with its line.
    void stallWithoutSavedShowsShipped()
    {
        LocalHttpServer::Response silent;
        silent.silent = true;
        m_server->route("/data.json", silent);
        durations::downloadStall = 400ms;
        ContainerProvider store;
        store.catalogue().getContainers();
        QTRY_COMPARE(store.catalogue().originNotice(), kShippedLine);
        QCOMPARE(store.catalogue().origin(), Catalogue::Origin::Shipped);
        QVERIFY(!store.catalogue().isLoading());
        QCOMPARE(names(store.catalogue().containers()), shippedNames());
        QVERIFY(!QFile::exists(CatalogueCache::defaultPath()));
    }

    // A saved file that cannot serve is not shown, costs one line and goes; the
    // download or the shipped copy stands in its place.
    void badSavedFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("serverAnswers");
        QTest::addColumn<QString>("reason");
        for (const bool answers : {true, false}) {
            const char *suffix = answers ? ", server answers" : ", server silent";
            QTest::addRow("truncated%s", suffix) << "truncated" << answers << "truncated";
            QTest::addRow("corrupt%s", suffix) << "corrupt" << answers << "corrupt";
            QTest::addRow("other address%s", suffix)
                << "other address" << answers << "saved from another address";
            QTest::addRow("half a catalogue%s", suffix)
                << "half" << answers
                << "it does not read: Entry \"B\": \"arch\" must be an array of strings";
        }
    }

    void badSavedFile()
    {
        QFETCH(QString, fault);
        QFETCH(bool, serverAnswers);
        QFETCH(QString, reason);
        const QString address = m_server->url("/data.json");
        const QByteArray doc = fault == "half"
                                   ? document({"A"}, "x").chopped(1) + R"(, "B": {"arch": 1}})"
                                   : document({"saved-1", "saved-2"}, "old");
        QByteArray file =
            CatalogueCache::encode(fault == "other address" ? address + "/old" : address, kSavedAt,
                                   std::string_view(doc.constData(), std::size_t(doc.size())));
        if (fault == "truncated")
            file.chop(10);
        else if (fault == "corrupt")
            file[file.size() - 5] = '#';
        QDir().mkpath(QFileInfo(CatalogueCache::defaultPath()).absolutePath());
        QFile out(CatalogueCache::defaultPath());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        LocalHttpServer::Response response;
        response.body = document({"fresh"}, "new");
        response.silent = !serverAnswers;
        m_server->route("/data.json", response);
        if (!serverAnswers)
            durations::downloadStall = 400ms;

        ContainerProvider store;
        QSignalSpy loaded(&store.catalogue(), &Catalogue::containersLoaded);
        DebugCapture capture;
        store.catalogue().getContainers();
        QVERIFY(loaded.wait(20000));
        QCOMPARE(loaded.size(), 1); // nothing stood in before the outcome
        const QStringList lines = capture.lines();
        QCOMPARE(lines.value(0), QStringLiteral("Saved catalogue not used (%1): %2 removed")
                                     .arg(reason, CatalogueCache::defaultPath()));
        if (serverAnswers) {
            QCOMPARE(store.catalogue().origin(), Catalogue::Origin::Downloaded);
            QCOMPARE(shown(store), QStringList{"fresh"});
            QCOMPARE(lines.size(), 1);
            // Replaced by the download.
            QString why;
            QVERIFY(
                CatalogueCache::decode(fileBytes(CatalogueCache::defaultPath()), address, &why));
        } else {
            QCOMPARE(store.catalogue().origin(), Catalogue::Origin::Shipped);
            QCOMPARE(store.catalogue().originNotice(), kShippedLine);
            QCOMPARE(names(store.catalogue().containers()), shippedNames());
            QCOMPARE(lines.size(), 2); // and the stall's
            QVERIFY(!QFile::exists(CatalogueCache::defaultPath()));
        }
    }

    // Retry: nothing changes while the server is still away; once it is back the
    // download replaces the shipped copy in place and the line goes.
    void retryAfterTheServerComesBack()
    {
        const quint16 port = m_server->port();
        m_server->routeBody("/data.json", document({"A", "Z"}, "fresh"),
                            "application/json; charset=utf-8");
        m_server->close();
        ContainerProvider store;
        Catalogue &catalogue = store.catalogue();
        catalogue.getContainers();
        QTRY_COMPARE(catalogue.originNotice(), kShippedLine);
        const QList<ContainerModel *> shipped = catalogue.displayed().entries();
        store.cart().addToCart(shipped.at(0)->name);

        QAbstractItemModelTester tester(catalogue.displayedModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ResetCount resets(catalogue.displayedModel());
        QSignalSpy retrying(&catalogue, &Catalogue::retryingChanged);
        catalogue.retry();
        QVERIFY(catalogue.retrying());
        QTRY_VERIFY(!catalogue.retrying());
        QCOMPARE(retrying.size(), 2);
        QCOMPARE(catalogue.originNotice(), kShippedLine);
        QCOMPARE(catalogue.displayed().entries(), shipped);

        QVERIFY(m_server->listen(port));
        catalogue.retry();
        QTRY_COMPARE(catalogue.origin(), Catalogue::Origin::Downloaded);
        QVERIFY(!catalogue.retrying());
        QCOMPARE(catalogue.originNotice(), QString());
        QCOMPARE(shown(store), (QStringList{"A", "Z"}));
        QCOMPARE(resets.count, 0);
        QCOMPARE(store.cart().count(), 0); // its entry is not in the new catalogue
        QVERIFY(QFile::exists(CatalogueCache::defaultPath()));
    }

    // A cache that cannot be written costs one line; the catalogue shows all the same.
    void unwritableCache()
    {
        QFile blocker(m_cache->filePath("corvane-launcher"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_server->routeBody("/data.json", document({"A"}, "fresh"), "application/json");
        ContainerProvider store;
        DebugCapture capture;
        store.catalogue().getContainers();
        QTRY_COMPARE(store.catalogue().origin(), Catalogue::Origin::Downloaded);
        QCOMPARE(shown(store), QStringList{"A"});
        QTRY_COMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().at(0).startsWith("Cannot save the catalogue in "));
    }

    // A catalogue from a local file is at hand anyway: nothing is saved.
    void localFileNotSaved()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("catalogue.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document({"A"}, "local"));
        file.close();
        useDataUrl(file.fileName());
        ContainerProvider store;
        store.catalogue().getContainers();
        QTRY_COMPARE(store.catalogue().origin(), Catalogue::Origin::LocalFile);
        QCOMPARE(store.catalogue().originNotice(), QString());
        QVERIFY(!QFile::exists(CatalogueCache::defaultPath()));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueSaved)
#include "test_catalogue_saved.moc"
