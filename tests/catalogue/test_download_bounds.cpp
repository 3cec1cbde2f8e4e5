// Every fetch of outside content is bounded: the catalogue, the version document
// and a licence text end when the server stops answering, and the last two at
// their size caps, against real misbehaving servers on loopback.
#include "CatalogueFetch.h"
#include "DebugCapture.h"
#include "LocalHttpServer.h"
#include "cart/LicenseContent.h"
#include "models/ConfigModel.h"
#include "models/ContainerModel.h"
#include "services/ContainerService.h"
#include "utils/Assets.h"
#include "utils/Durations.h"
#include "utils/Limits.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

using fixtures::names;
using fixtures::shippedNames;

// The smallest entry these tests use: one architecture, one version and empty lists. It is
// complete enough to be accepted, as the trickle row of catalogue() gets both of its entries back.
QByteArray entryJson()
{
    return R"({"arch":["arm64"],"dependencies.mandatory":[],"dependencies.recommended":[],)"
           R"("categories":[],"conflicts":[],"capabilities":[],"versions":["1.0"]})";
}

// How a server misbehaves, as a test row names it.
LocalHttpServer::Response behaviour(const QString &kind, const QByteArray &body)
{
    LocalHttpServer::Response r;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    r.body = body;
    // A kind that matches no branch, such as "plain", leaves a server that simply sends the body.
    // For "headers, then nothing" the 60000 ms trickle is far longer than the 400 ms stall limit,
    // so the client gives up first.
    if (kind == "silent")
        r.silent = true;
    else if (kind == "trickle")
        r.trickleMs = 5;
    else if (kind == "headers, then nothing")
        r.trickleMs = 60000;
    else if (kind == "dies halfway")
        r.closeAfter = body.size() / 2;
    else if (kind == "endless")
        r.endless = true;
    return r;
}

// Sent by a server that had to stop because the client did: its cap, plus what
// the loopback connection's buffers hold. Without the cap it would be unbounded.
constexpr qint64 kInFlight = 32 * 1024 * 1024;

// The 0.4 s is the 400ms set in stallFor(). Rows compare whole log lines, so the two must change
// together.
const QString kStalled = QStringLiteral("The server stopped answering: nothing arrived for 0.4 s");

} // namespace

// A case picks the stall limit, puts one misbehaving route on the local server, fetches through
// the real client code and compares both the result and the exact lines logged. The config and
// durations::downloadStall are global, so init() and cleanup() set them afresh around each data
// row.
class TestDownloadBounds : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<ContainerService> m_service;
    std::unique_ptr<LocalHttpServer> m_server;

    // Starts from a default Configmodel, so settings other than the two addresses return to their
    // defaults.
    void useUrls(const QString &dataUrl, const QString &versionUrl)
    {
        Configmodel config;
        config.dataUrl = dataUrl;
        config.versionUrl = versionUrl;
        setAppConfig(config);
    }

    ContainerService::Catalogue fetch() { return fixtures::fetchCatalogue(*m_service, 60000); }
    QString fetchBuildNumber() { return fixtures::fetchBuildNumber(*m_service, 60000); }

    // The licence text as the dialog's item gets it; `finished` must come.
    QString fetchLicense(const QString &address)
    {
        LicenseContent license;
        license.setAddress(address);
        // The spy has to be connected before the fetch starts. wait() counts signals that arrive
        // while it is waiting, so `finished` must come through the event loop and not from inside
        // fetchLicenseContent().
        QSignalSpy finished(&license, &LicenseContent::finished);
        license.fetchLicenseContent();
        // QVERIFY cannot be used here: on failure it returns without a value, and this function
        // returns a QString.
        if (!finished.wait(60000))
            qWarning("the licence fetch did not finish");
        return license.content();
    }

private slots:
    // Qt Test runs this before the first data function, so the root is already set when
    // catalogue_data() calls shippedNames().
    void initTestCase() { Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets")); }

    // Short only where a stall is the point: a server that answers at once may
    // still take a while on a busy machine.
    static void stallFor(const QString &kind)
    {
        // This slot takes an argument, so Qt Test does not run it as a case. It must be called
        // before the fetch, and the limit stays in force until cleanup() restores 15 s.
        durations::downloadStall =
            kind == "silent" || kind == "headers, then nothing" ? 400ms : 60s;
    }

    void init()
    {
        // Replacing the pointer deletes the previous row's directory. The variable is set before
        // the service is created, so the service starts with an empty cache and nothing fetched by
        // an earlier row can stand in for an answer.
        m_cache = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
        m_service = std::make_unique<ContainerService>();
        useUrls(m_server->url("/data.json"), m_server->url("/version.json"));
    }

    void cleanup()
    {
        // The client side goes first, while the server it may still be connected to exists.
        m_service.reset();
        m_server.reset();
        durations::downloadStall = 15s;
    }

    // No catalogue from the web but a transport failure: the shipped one.
    void catalogue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("line");
        const QStringList shipped = shippedNames();
        QTest::newRow("accepts, never answers")
            << "silent" << shipped << "Error getting all containers " + kStalled;
        QTest::newRow("headers, then nothing")
            << "headers, then nothing" << shipped << "Error getting all containers " + kStalled;
        // A connection lost midway also falls back to the shipped list, but unlike a stall it logs
        // nothing.
        QTest::newRow("dies halfway through the body") << "dies halfway" << shipped << QString();
        // Slow but steady is no stall: the served catalogue is used, not the shipped one.
        QTest::newRow("one byte at a time") << "trickle" << QStringList{"A", "B"} << QString();
    }

    void catalogue()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        QFETCH(QString, line);
        stallFor(kind); // for "trickle" far longer than a byte's interval
        m_server->route("/data.json",
                        behaviour(kind, "{\"A\":" + entryJson() + ",\"B\":" + entryJson() + "}"));
        DebugCapture capture;
        QCOMPARE(names(fetch()), expected);
        QCOMPARE(capture.lines(), line.isEmpty() ? QStringList() : QStringList{line});
        // One hit shows that the failed fetch was not tried again.
        QCOMPARE(m_server->hits("/data.json"), 1);
    }

    void version_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("line");
        const QByteArray doc = R"({"build_number": "27"})";
        QTest::newRow("accepts, never answers") << "silent" << doc << "-1"
                                                << "Failed to get version! " + kStalled;
        QTest::newRow("headers, then nothing") << "headers, then nothing" << doc << "-1"
                                               << "Failed to get version! " + kStalled;
        QTest::newRow("one byte at a time") << "trickle" << doc << "27" << QString();
        QTest::newRow("endless body") << "endless" << QByteArray(16 * 1024, ' ') << "-1"
                                      << "Failed to get version!";
        // Blanks after a JSON value are legal, so this document would still read as 27 if the size
        // were ignored; -1 shows that the cap refused it. The body is 22 bytes over, the length of
        // doc.
        QTest::newRow("announced past the cap")
            << "plain" << doc + QByteArray(limits::versionBytes, ' ') << "-1"
            << "Failed to get version!";
        // Padded to exactly versionBytes: the cap itself is still allowed.
        QTest::newRow("up to the cap")
            << "plain" << doc + QByteArray(limits::versionBytes - doc.size(), ' ') << "27"
            << QString();
    }

    void version()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QFETCH(QString, line);
        stallFor(kind);
        m_server->route("/version.json", behaviour(kind, body));
        DebugCapture capture;
        QCOMPARE(fetchBuildNumber(), expected);
        QCOMPARE(capture.lines(), line.isEmpty() ? QStringList() : QStringList{line});
        if (kind == "endless") {
            // The result alone does not tell whether the client hung up or read on and threw the
            // rest away; the server's count does.
            QVERIFY2(m_server->bodyBytesSent("/version.json") < limits::versionBytes + kInFlight,
                     qPrintable(QString::number(m_server->bodyBytesSent("/version.json"))));
        }
    }

    void license_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("line");
        // Past the cap the reader gets this sentence as the content, while pastCap goes to the
        // log. A stall leaves the content empty.
        const QString tooLong = QStringLiteral("The terms are too long to show here.");
        const QString pastCap =
            QStringLiteral("Failed to load license content: larger than %1 bytes")
                .arg(limits::licenseBytes);
        QTest::newRow("accepts, never answers") << "silent" << QByteArray("EULA") << QString()
                                                << "Failed to load license content: " + kStalled;
        QTest::newRow("headers, then nothing")
            << "headers, then nothing" << QByteArray("EULA") << QString()
            << "Failed to load license content: " + kStalled;
        QTest::newRow("one byte at a time")
            << "trickle" << QByteArray("EULA") << "EULA" << QString();
        QTest::newRow("endless body")
            << "endless" << QByteArray(64 * 1024, 'x') << tooLong << pastCap;
        // One byte over is refused, and the row below with exactly licenseBytes is shown whole.
        QTest::newRow("announced past the cap")
            << "plain" << QByteArray(limits::licenseBytes + 1, 'x') << tooLong << pastCap;
        QTest::newRow("up to the cap") << "plain" << QByteArray(limits::licenseBytes, 'x')
                                       << QString(limits::licenseBytes, 'x') << QString();
    }

    void license()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QFETCH(QString, line);
        stallFor(kind);
        m_server->route("/terms.txt", behaviour(kind, body));
        // Capturing starts before the fetch, so a line logged at any point of it is compared.
        DebugCapture capture;
        QCOMPARE(fetchLicense(m_server->url("/terms.txt")), expected);
        QCOMPARE(capture.lines(), line.isEmpty() ? QStringList() : QStringList{line});
        if (kind == "endless") {
            QVERIFY2(m_server->bodyBytesSent("/terms.txt") < limits::licenseBytes + kInFlight,
                     qPrintable(QString::number(m_server->bodyBytesSent("/terms.txt"))));
        }
    }

    // A dialog closed while its text is still coming: no line, nothing left running.
    void licenseGoneWhileFetching()
    {
        LocalHttpServer::Response silent;
        silent.silent = true;
        m_server->route("/terms.txt", silent);
        stallFor("silent");
        DebugCapture capture;
        {
            LicenseContent license;
            license.setAddress(m_server->url("/terms.txt"));
            license.fetchLicenseContent();
            QVERIFY(license.loading());
            // Waits until the request has reached the server, so that leaving the scope destroys
            // the item in mid-fetch and not before anything was sent.
            QTRY_COMPARE(m_server->hits("/terms.txt"), 1);
        }
        // Twice the stall limit, 800 ms here: a timer that outlived the item would have fired and
        // logged its line by then.
        QTest::qWait(2 * int(durations::downloadStall.count()));
        QCOMPARE(capture.lines(), QStringList());
    }
};

QTEST_MAIN(TestDownloadBounds)
#include "test_download_bounds.moc"
