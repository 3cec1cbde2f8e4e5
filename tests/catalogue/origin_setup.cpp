// The home screen's line on where the catalogue comes from: each test file gets a
// launcher root of its own (a store that has loaded nothing yet), a real local
// HTTP server as `dataUrl` that the test makes answer, stall, hold or go away,
// and a saved copy written the way the launcher writes it.
#include "LocalHttpServer.h"
#include "QuickTestSetup.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/CatalogueCache.h"
#include "utils/Durations.h"

#include <QAbstractItemModelTester>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <ctime>
#include <memory>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace std::chrono_literals;

namespace {

QByteArray document(const QStringList &names, const QString &summary)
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
            summary.toUtf8() + "\"}";
    }
    return text + "}";
}

} // namespace

class OriginDriver : public testing::StoreDriver
{
    Q_OBJECT
public:
    OriginDriver(ContainerProvider *store, LocalHttpServer *server)
        : StoreDriver(store), m_server(server), m_port(server->port())
    {
    }

    // A saved copy of `dataUrl`, downloaded on 4 Mar 2025 at 05:06 UTC.
    Q_INVOKABLE bool saveCatalogue(const QStringList &names, const QString &summary)
    {
        const QByteArray doc = document(names, summary);
        return CatalogueCache().save(appConfig().dataUrl,
                                     QDateTime::fromString("2025-03-04T05:06:07Z", Qt::ISODate),
                                     std::string_view(doc.constData(), std::size_t(doc.size())));
    }
    Q_INVOKABLE void removeSavedCatalogue() { QFile::remove(CatalogueCache::defaultPath()); }
    Q_INVOKABLE void serve(const QStringList &names, const QString &summary)
    {
        m_server->routeBody("/data.json", document(names, summary), "application/json");
    }
    // Answers only once release() is called.
    Q_INVOKABLE void serveHeld(const QStringList &names, const QString &summary)
    {
        LocalHttpServer::Response held;
        held.body = document(names, summary);
        held.held = true;
        m_server->route("/data.json", held);
    }
    Q_INVOKABLE int heldRequests() const { return m_server->heldCount("/data.json"); }
    Q_INVOKABLE void release() { m_server->release("/data.json"); }
    Q_INVOKABLE void serveSilent()
    {
        LocalHttpServer::Response silent;
        silent.silent = true;
        m_server->route("/data.json", silent);
    }
    // Licence texts: one whose server never answers, one that never ends.
    Q_INVOKABLE void serveTerms()
    {
        LocalHttpServer::Response silent;
        silent.silent = true;
        m_server->route("/silent-terms.txt", silent);
        LocalHttpServer::Response endless;
        endless.body = QByteArray(64 * 1024, 'x');
        endless.endless = true;
        m_server->route("/endless-terms.txt", endless);
    }
    Q_INVOKABLE QString url(const QString &path) const { return m_server->url(path); }
    Q_INVOKABLE int hits(const QString &path) const { return m_server->hits(path); }
    // How long a download may send nothing; for loads started after the call.
    Q_INVOKABLE void setStallMs(int ms)
    {
        durations::downloadStall = std::chrono::milliseconds(ms);
    }
    Q_INVOKABLE void stopServer() { m_server->close(); }
    Q_INVOKABLE bool startServer() { return m_server->isListening() || m_server->listen(m_port); }

    // Checks the store's list models from now on, and counts their resets.
    Q_INVOKABLE void testModels()
    {
        const QList<QAbstractItemModel *> models{store()->catalogue().displayedModel(),
                                                 store()->catalogue().containersModel(),
                                                 store()->cart().listModel()};
        for (QAbstractItemModel *model : models) {
            m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
            connect(model, &QAbstractItemModel::modelReset, this, [this] { ++m_resets; });
            connect(model, &QAbstractItemModel::layoutChanged, this, [this] { ++m_resets; });
        }
    }
    Q_INVOKABLE int resets() const { return m_resets; }

private:
    LocalHttpServer *m_server;
    quint16 m_port;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
    int m_resets = 0;
};

class Setup : public testing::AppSetup
{
    Q_OBJECT
public:
    Setup() : AppSetup(RootLifetime::PerTestFile) {}

protected:
    void prepare() override
    {
        // The line's time is local time: here UTC.
        qputenv("TZ", "UTC");
        tzset();
        durations::downloadStall = 60s; // shortened where a file wants a stall
        m_server = std::make_unique<LocalHttpServer>();
        // The running build: no update notice over the screen.
        m_server->routeBody("/version.json",
                            "{\"build_number\": \"" + Catalogue::ownBuildNumber().toUtf8() + "\"}",
                            "application/json");
    }
    Configmodel configuration() const override
    {
        Configmodel config = testing::shippedConfig();
        config.dataUrl = m_server->url("/data.json");
        config.versionUrl = m_server->url("/version.json");
        return config;
    }
    std::unique_ptr<testing::StoreDriver> makeDriver(ContainerProvider *store) override
    {
        return std::make_unique<OriginDriver>(store, m_server.get());
    }
    void tearDown() override { m_server->close(); }

private:
    std::unique_ptr<LocalHttpServer> m_server;
};

QUICK_TEST_MAIN_WITH_SETUP(test_catalogue_origin, Setup)

#include "origin_setup.moc"
