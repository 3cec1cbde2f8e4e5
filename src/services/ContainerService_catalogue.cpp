#include "services/ContainerService.h"

#include "models/ConfigModel.h"
#include "models/ContainerModel.h"
#include "services/BoundedDownload.h"
#include "services/CatalogueCache.h"
#include "services/CatalogueReader.h"
#include "utils/Assets.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"
#include "utils/Limits.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>

#include <boost/json.hpp>

#include <algorithm>
#include <future>
#include <iterator>
#include <memory>
#include <optional>

namespace json = boost::json;

namespace corvane {

namespace {

constexpr int kMaxRedirects = 5;

// The charset parameter of a Content-Type value, or empty.
QByteArray charsetOf(const QByteArray &contentType)
{
    static const QRegularExpression pattern(QStringLiteral(R"(;\s*charset\s*=\s*"?([^";\s]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The body in the charset its Content-Type names (ISO-8859-1 when none or unknown),
// handed on as UTF-8. UTF-8 and plain ASCII pass unchanged: the JSON reader checks UTF-8.
QByteArray bodyAsUtf8(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    std::optional<QStringConverter::Encoding> encoding;
    if (!charset.isEmpty())
        encoding = QStringConverter::encodingForName(charset.constData());
    if (encoding == QStringConverter::Utf8)
        return body;
    if (!encoding || *encoding == QStringConverter::Latin1) {
        if (isAscii(body))
            return body;
        return QString::fromLatin1(body).toUtf8();
    }
    QStringDecoder decoder(*encoding);
    return QString(decoder(body)).toUtf8();
}

// A transport failure: the host could not be reached or the HTTP exchange broke.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProtocolFailure:
        return true;
    default:
        // Proxy failures are the transport too.
        return error >= QNetworkReply::ProxyConnectionRefusedError &&
               error <= QNetworkReply::UnknownProxyError;
    }
}

std::optional<QByteArray> readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        *error = path + QStringLiteral(" is larger than %1 bytes").arg(limits::catalogueBytes);
        return std::nullopt;
    };
    // A regular file is read at its size; anything else (a pipe has no size to
    // ask) up to one byte past the limit. Asking read() for the limit would
    // reserve all of it, which fails where the system does not overcommit memory.
    if (!file.isSequential() && file.size() > limits::catalogueBytes)
        return tooLarge();
    QByteArray text = file.isSequential() ? file.read(limits::catalogueBytes + 1) : file.readAll();
    if (text.size() > limits::catalogueBytes)
        return tooLarge();
    return text;
}

QNetworkRequest getRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(0); // BoundedDownload gives up a stalled transfer
    return request;
}

} // namespace

QNetworkAccessManager &ContainerService::networkAccess()
{
    // One connection pool and one set of settings for every download of the process.
    static QNetworkAccessManager *network = new QNetworkAccessManager(QCoreApplication::instance());
    return *network;
}

namespace {

// Below this many entries a second thread costs more than it saves.
constexpr std::size_t kEntriesForTwoThreads = 256;

struct Part
{
    ContainerService::Catalogue entries;
    QString error; // the first entry that did not read, if any
};

// Entries [begin, end) of the document's members, in order, up to the first
// that does not read. Each part has its own pool of shared texts.
Part buildEntries(const json::object &members, const std::vector<std::string_view> &pictures,
                  std::size_t begin, std::size_t end, const std::shared_ptr<PictureSpool> &spool)
{
    Part part;
    part.entries.reserve(end - begin);
    StringPool pool;
    auto member = members.begin() + std::ptrdiff_t(begin);
    for (std::size_t index = begin; index < end; ++index, ++member) {
        const auto key = [&] {
            return QString::fromUtf8(member->key().data(), qsizetype(member->key().size()));
        };
        if (!member->value().is_object()) {
            part.error = QStringLiteral("Entry \"%1\" is not an object").arg(key());
            return part;
        }
        const json::object &entry = member->value().get_object();
        const std::string_view picture =
            index < pictures.size() ? pictures[index] : std::string_view();
        try {
            part.entries.push_back(std::make_unique<ContainerModel>(
                ContainerModel::fromJson(entry, picture, &pool, spool)));
        } catch (const CatalogueError &invalid) {
            part.error = QStringLiteral("Entry \"%1\": %2").arg(key(), invalid.message());
            return part;
        }
    }
    return part;
}

} // namespace

ContainerService::Catalogue ContainerService::parseCatalogue(std::string_view utf8, QString *error)
{
    Catalogue result;
    error->clear();
    // The first block is large enough for most catalogues' trees at once.
    json::monotonic_resource memory(std::max<std::size_t>(utf8.size() / 4, 4096));
    // The root on the same memory, so that the read tree moves into it: a value
    // keeps its memory resource, and into another one the whole tree would be copied,
    // leaving thousands of holes between the entries' strings in the worker's arena.
    CatalogueDocument read{json::value(&memory), {}};
    if (!readCatalogueDocument(utf8, &memory, read, error))
        return result;
    json::value &document = read.root;
    if (!document.is_object()) {
        *error = QStringLiteral("The catalogue is not a JSON object");
        return result;
    }
    if (read.pictures.size() != document.get_object().size()) {
        // Repeated member names: the views no longer line up with the members, so
        // read the document the plain way, pictures inside the tree.
        boost::system::error_code ec;
        json::parse_options options;
        options.max_depth = limits::jsonDepth;
        document = json::parse(utf8, ec, &memory, options);
        read.pictures.clear();
    }
    json::object &members = document.get_object();
    // The member's key names the entry, whatever "name" the entry carries. Set
    // here, before the entries are built on two threads: the tree's memory is
    // not to be shared between threads.
    for (auto &member : members) {
        if (member.value().is_object())
            member.value().get_object()["name"] = member.key();
    }
    // Made only for a catalogue with a picture: one without any needs no file.
    std::shared_ptr<PictureSpool> spool;
    if (!members.empty() &&
        (read.pictures.empty() ||
         std::any_of(read.pictures.begin(), read.pictures.end(),
                     [](std::string_view picture) { return !picture.empty(); })))
        spool = std::make_shared<PictureSpool>();
    // A large catalogue's second half is built on a thread of its own: the GUI
    // thread has mostly finished the window by then and waits for the entries.
    const std::size_t count = members.size();
    const std::size_t half = count >= kEntriesForTwoThreads ? count / 2 : count;
    Part second;
    std::future<void> secondDone;
    if (half < count) {
        secondDone = std::async(std::launch::async, [&] {
            second = buildEntries(members, read.pictures, half, count, spool);
        });
    }
    Part first = buildEntries(members, read.pictures, 0, half, spool);
    if (secondDone.valid())
        secondDone.get();
    result = std::move(first.entries);
    // Up to the first entry that did not read, as a single pass would stop there.
    if (!first.error.isEmpty()) {
        *error = first.error;
        return result;
    }
    result.reserve(count);
    std::move(second.entries.begin(), second.entries.end(), std::back_inserter(result));
    *error = second.error;
    return result;
}

namespace {

void reportLoadError(const QString &error)
{
    if (!error.isEmpty())
        debugLine(QStringLiteral("Error getting all containers ") + error);
}

ContainerService::Catalogue readText(const QByteArray &text, QString *error)
{
    return ContainerService::parseCatalogue(
        std::string_view(text.constData(), std::size_t(text.size())), error);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https");
}

} // namespace

// One catalogue load, on a thread of its own with its own event loop and HTTP
// client: the saved copy, the download or its failure and the fallback, and the
// reading run beside the GUI thread. What it finds is handed over on the GUI
// thread to whoever takes the load over.
struct ContainerService::Run : std::enable_shared_from_this<Run>
{
    // Set before the thread starts.
    QString address;
    bool savedFirst = false;
    CatalogueCache cache; // where the cache was when the load began

    // ---- the run's thread ----
    void start(QObject *worker);
    void downloaded(QObject *worker, BoundedDownload *download);
    // The download gave no catalogue: the saved copy, else the shipped one after
    // a transport failure, else what could be read.
    void fallBack(QObject *worker, const QString &error, bool transport, Catalogue partial = {});
    void handOver(Load load);
    bool savedLooked = false;
    bool savedHandedOver = false;
    QDateTime savedAt;

    // ---- the GUI thread ----
    void offer(Load load);
    void flush();
    std::optional<Load> early; // a saved copy not handed to the taker (yet)
    std::optional<Load> final;
    bool earlyTaken = false;
    bool wantsEarly = false;
    bool holding = false; // nothing is handed over before the taker's call returns
    std::function<void(Load)> taker;
};

void ContainerService::Run::start(QObject *worker)
{
    const QUrl url(address);
    if (!url.isValid() || !isWebAddress(url)) {
        // Not a web address: the setting names a local file.
        QString error = url.isValid() ? QString() : url.errorString();
        Load load;
        if (url.isValid()) {
            if (const auto text = readFile(address, &error)) {
                load.entries = readText(*text, &error);
                load.origin = Origin::LocalFile;
            }
        }
        reportLoadError(error);
        handOver(std::move(load));
        worker->deleteLater();
        return;
    }
    if (savedFirst) {
        // Read before the request is made: the saved copy shows as soon as a local
        // file would, and the web's answer replaces it when it comes.
        savedLooked = true;
        if (auto saved = cache.load(address)) {
            savedHandedOver = true;
            savedAt = saved->fetchedAt;
            Load load;
            load.entries = std::move(saved->entries);
            load.origin = Origin::Saved;
            load.savedAt = savedAt;
            load.early = true;
            handOver(std::move(load));
        }
    }
    auto *network = new QNetworkAccessManager(worker);
    auto *download = new BoundedDownload(network->get(getRequest(url)), limits::catalogueBytes,
                                         durations::downloadStall, worker);
    QObject::connect(
        download, &BoundedDownload::finished, worker,
        [self = shared_from_this(), worker, download] { self->downloaded(worker, download); });
}

void ContainerService::Run::downloaded(QObject *worker, BoundedDownload *download)
{
    download->deleteLater();
    QNetworkReply *reply = download->reply();
    if (download->ending() == BoundedDownload::Ending::Stalled) {
        // As good as a broken connection: the fallbacks of one apply.
        reportLoadError(BoundedDownload::stalledText(durations::downloadStall));
        fallBack(worker, {}, true);
        return;
    }
    if (download->ending() == BoundedDownload::Ending::TooLarge) {
        // What arrives is no catalogue but a flood.
        fallBack(worker, QStringLiteral("Failed to download"), false);
        return;
    }
    const QNetworkReply::NetworkError error = reply->error();
    if (isTransportFailure(error)) {
        fallBack(worker, {}, true);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        fallBack(worker, reply->errorString(), false);
        return;
    }
    // A redirect chain longer than allowed ends on a 3xx answer: not the catalogue either.
    if (status.toInt() != 200 || error != QNetworkReply::NoError) {
        fallBack(worker, QStringLiteral("Failed to download"), false);
        return;
    }
    const QByteArray text = bodyAsUtf8(
        download->takeBody(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    QString readError;
    Catalogue entries = readText(text, &readError);
    if (!readError.isEmpty()) {
        fallBack(worker, readError, false, std::move(entries));
        return;
    }
    // Kept for the next start; once the store has it, nothing is left to do.
    cache.save(address, QDateTime::currentDateTimeUtc(),
               std::string_view(text.constData(), std::size_t(text.size())));
    Load load;
    load.entries = std::move(entries);
    load.origin = Origin::Downloaded;
    handOver(std::move(load));
    worker->deleteLater();
}

void ContainerService::Run::fallBack(QObject *worker, const QString &error, bool transport,
                                     Catalogue partial)
{
    reportLoadError(error);
    worker->deleteLater();
    Load load;
    if (savedHandedOver) {
        load.origin = Origin::Saved;
        load.savedAt = savedAt;
        load.keepsEarly = true;
        handOver(std::move(load));
        return;
    }
    if (!std::exchange(savedLooked, true)) {
        if (auto saved = cache.load(address)) {
            load.entries = std::move(saved->entries);
            load.origin = Origin::Saved;
            load.savedAt = saved->fetchedAt;
            handOver(std::move(load));
            return;
        }
    }
    if (transport) {
        // No usable answer from the web: the catalogue shipped with the launcher.
        QString readError;
        if (const auto text =
                readFile(Assets::path(QStringLiteral("assets/data.json")), &readError)) {
            load.entries = readText(*text, &readError);
            load.origin = Origin::Shipped;
        }
        reportLoadError(readError);
    } else if (!partial.empty()) {
        // The entries the document gave before the first that did not read.
        load.entries = std::move(partial);
        load.origin = Origin::Downloaded;
        load.partial = true;
    }
    handOver(std::move(load));
}

void ContainerService::Run::handOver(Load load)
{
    // The GUI thread outlives any service (a test's may go while the run is under way).
    auto shared = std::make_shared<Load>(std::move(load));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = shared_from_this(), shared] { self->offer(std::move(*shared)); },
        Qt::QueuedConnection);
}

void ContainerService::Run::offer(Load load)
{
    if (load.early)
        early = std::move(load);
    else
        final = std::move(load);
    flush();
}

void ContainerService::Run::flush()
{
    if (holding || !taker)
        return;
    if (final) {
        Load load = std::move(*std::exchange(final, std::nullopt));
        if (load.keepsEarly && !earlyTaken) {
            // Nobody has the saved copy yet: it is the outcome itself.
            load.entries = early ? std::move(early->entries) : Catalogue();
            load.keepsEarly = false;
        }
        early.reset();
        std::exchange(taker, {})(std::move(load));
        return;
    }
    if (early && wantsEarly && !earlyTaken) {
        earlyTaken = true;
        Load load = std::move(*std::exchange(early, std::nullopt));
        taker(std::move(load)); // stays the taker: the outcome follows
    }
}

std::shared_ptr<ContainerService::Run> ContainerService::startRun(const QString &address,
                                                                  bool savedFirst, const char *name)
{
    auto run = std::make_shared<Run>();
    run->address = address;
    run->savedFirst = savedFirst;
    run->cache = CatalogueCache(CatalogueCache::defaultPath());
    auto *thread = new QThread;
    thread->setObjectName(QString::fromLatin1(name));
    auto *worker = new QObject;
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, [worker, run] { run->start(worker); });
    QObject::connect(worker, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // A download still under way when the window closes is given up, and the
    // thread ends before the process tears down what it uses.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, thread, [thread] {
            thread->quit();
            thread->wait();
        });
    }
    thread->start();
    return run;
}

void ContainerService::prefetchCatalogue()
{
    m_prefetch = startRun(appConfig().dataUrl, true, "catalogue prefetch");
}

void ContainerService::loadCatalogue(QObject *context, bool savedFirst,
                                     std::function<void(Load)> done)
{
    QPointer<QObject> guard(context);
    std::shared_ptr<Run> run = std::exchange(m_prefetch, {});
    if (!run || run->address != appConfig().dataUrl)
        run = startRun(appConfig().dataUrl, savedFirst, "catalogue load");
    run->wantsEarly = savedFirst;
    run->taker = [guard, done](Load load) {
        if (guard)
            done(std::move(load));
    };
    // As a request of its own would: nothing is handed over before this call returns.
    run->holding = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [run] {
            run->holding = false;
            run->flush();
        },
        Qt::QueuedConnection);
}

void ContainerService::getAll(QObject *context, std::function<void(Catalogue)> done)
{
    loadCatalogue(context, false, [done](Load load) { done(std::move(load.entries)); });
}

void ContainerService::getBuildnumber(QObject *context, std::function<void(QString)> done)
{
    QPointer<QObject> guard(context);
    const auto finish = [guard, done](const std::optional<QString> &build,
                                      const QString &why = {}) {
        if (!build)
            debugLine(why.isEmpty() ? QStringLiteral("Failed to get version!")
                                    : QStringLiteral("Failed to get version! ") + why);
        if (guard)
            done(build.value_or(QStringLiteral("-1")));
    };
    const QUrl url(appConfig().versionUrl);
    if (!url.isValid() || !isWebAddress(url)) {
        finish(std::nullopt);
        return;
    }
    auto *download = new BoundedDownload(networkAccess().get(getRequest(url)), limits::versionBytes,
                                         durations::downloadStall, this);
    QObject::connect(download, &BoundedDownload::finished, this, [download, finish] {
        download->deleteLater();
        if (download->ending() == BoundedDownload::Ending::Stalled) {
            finish(std::nullopt, BoundedDownload::stalledText(durations::downloadStall));
            return;
        }
        QNetworkReply *reply = download->reply();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (download->ending() != BoundedDownload::Ending::Finished ||
            reply->error() != QNetworkReply::NoError || status.toInt() != 200) {
            finish(std::nullopt);
            return;
        }
        const QByteArray text = bodyAsUtf8(
            download->takeBody(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
        boost::system::error_code ec;
        json::parse_options options;
        options.max_depth = limits::jsonDepth;
        const json::value document = json::parse(
            std::string_view(text.constData(), std::size_t(text.size())), ec, {}, options);
        const json::string *build = nullptr;
        if (!ec && document.is_object()) {
            if (const auto it = document.get_object().find("build_number");
                it != document.get_object().end() && it->value().is_string())
                build = &it->value().get_string();
        }
        finish(build ? std::optional(QString::fromUtf8(build->data(), qsizetype(build->size())))
                     : std::nullopt);
    });
}

} // namespace corvane
