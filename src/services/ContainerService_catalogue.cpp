#include "services/ContainerService.h"

#include "models/ConfigModel.h"
#include "models/ContainerModel.h"
#include "services/CatalogueReader.h"
#include "utils/Assets.h"
#include "utils/DebugLog.h"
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
#include <QThreadPool>
#include <QUrl>

#include <boost/json.hpp>

#include <algorithm>
#include <memory>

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
    request.setTransferTimeout(0); // no time limit
    return request;
}

} // namespace

QNetworkAccessManager &ContainerService::networkAccess()
{
    // One connection pool and one set of settings for every download of the process.
    static QNetworkAccessManager *network = new QNetworkAccessManager(QCoreApplication::instance());
    return *network;
}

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
    StringPool pool;
    std::shared_ptr<PictureSpool> spool;
    result.reserve(document.get_object().size());
    std::size_t index = 0;
    for (auto &member : document.get_object()) {
        if (!member.value().is_object()) {
            *error =
                QStringLiteral("Entry \"%1\" is not an object")
                    .arg(QString::fromUtf8(member.key().data(), qsizetype(member.key().size())));
            return result;
        }
        json::object &entry = member.value().get_object();
        // The member's key names the entry, whatever "name" the entry carries.
        entry["name"] = member.key();
        const std::string_view picture =
            index < read.pictures.size() ? read.pictures[index] : std::string_view();
        ++index;
        // Made with the first picture: a catalogue without any needs no file.
        if (!spool && (!picture.empty() || read.pictures.empty()))
            spool = std::make_shared<PictureSpool>();
        try {
            result.push_back(std::make_unique<ContainerModel>(
                ContainerModel::fromJson(entry, picture, &pool, spool)));
        } catch (const CatalogueError &invalid) {
            *error =
                QStringLiteral("Entry \"%1\": %2")
                    .arg(QString::fromUtf8(member.key().data(), qsizetype(member.key().size())),
                         invalid.message());
            return result;
        }
    }
    return result;
}

namespace {

using DocumentDone = std::function<void(std::optional<QByteArray> text, QString error)>;

// The catalogue document named by `address` (a web address, or else a local file),
// handed to `done` on the thread of `context`, which also owns the connections.
void fetchDocument(QNetworkAccessManager &network, QObject *context, const QString &address,
                   const DocumentDone &done)
{
    const QUrl url(address);
    if (!url.isValid()) {
        done(std::nullopt, url.errorString());
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https")) {
        // Not a web address: the setting names a local file.
        QString error;
        auto text = readFile(address, &error);
        done(std::move(text), error);
        return;
    }

    QNetworkReply *reply = network.get(getRequest(url));
    // Past the limit the download stops: what arrives is no catalogue but a flood.
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, context,
                     [reply, tooLarge](qint64 received, qint64 total) {
                         if (*tooLarge || std::max(received, total) <= limits::catalogueBytes)
                             return;
                         *tooLarge = true;
                         reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done, tooLarge] {
        reply->deleteLater();
        if (*tooLarge) {
            done(std::nullopt, QStringLiteral("Failed to download"));
            return;
        }
        const QNetworkReply::NetworkError error = reply->error();
        if (isTransportFailure(error)) {
            // No usable answer from the web: the catalogue shipped with the launcher.
            QString readError;
            auto text = readFile(Assets::path(QStringLiteral("assets/data.json")), &readError);
            done(std::move(text), readError);
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            // A redirect chain longer than allowed ends on a 3xx answer: not the catalogue either.
            if (status.toInt() != 200 || error != QNetworkReply::NoError) {
                done(std::nullopt, QStringLiteral("Failed to download"));
                return;
            }
            const QByteArray contentType =
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            done(bodyAsUtf8(reply->readAll(), contentType), QString());
            return;
        }
        done(std::nullopt, reply->errorString());
    });
}

// The fetched document as a catalogue; the text is let go as soon as it is read.
ContainerService::Catalogue readFetched(std::optional<QByteArray> text, QString *error)
{
    if (!text)
        return {};
    return ContainerService::parseCatalogue(
        std::string_view(text->constData(), std::size_t(text->size())), error);
}

void reportLoadError(const QString &error)
{
    if (!error.isEmpty())
        debugLine(QStringLiteral("Error getting all containers ") + error);
}

} // namespace

// A catalogue read ahead of the getAll that takes it over.
struct ContainerService::Prefetch
{
    QString address;
    bool done = false;
    Catalogue result;
    std::function<void(Catalogue)> taker;
};

void ContainerService::prefetchCatalogue()
{
    auto prefetch = std::make_shared<Prefetch>();
    prefetch->address = appConfig().dataUrl;
    m_prefetch = prefetch;
    // A thread of its own, with its own event loop and HTTP client: the request,
    // a failure's fallback and the reading go on while the GUI thread is busy.
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("catalogue prefetch"));
    auto *worker = new QObject;
    worker->moveToThread(thread);
    // Read where it arrived; handed over on the GUI thread, which outlives any
    // service (a test's may go while the read is under way).
    const auto read = [worker, prefetch](std::optional<QByteArray> text, QString error) {
        auto result = std::make_shared<Catalogue>(readFetched(std::move(text), &error));
        const auto handOver = [prefetch, result, error] {
            reportLoadError(error);
            prefetch->done = true;
            prefetch->result = std::move(*result);
            if (prefetch->taker)
                std::exchange(prefetch->taker, {})(std::move(prefetch->result));
        };
        QMetaObject::invokeMethod(QCoreApplication::instance(), handOver, Qt::QueuedConnection);
        worker->deleteLater();
    };
    QObject::connect(thread, &QThread::started, worker, [worker, prefetch, read] {
        auto *network = new QNetworkAccessManager(worker);
        fetchDocument(*network, worker, prefetch->address, read);
    });
    QObject::connect(worker, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Downloads have no time limit: one still under way when the window closes is
    // given up, and the thread ends before the process tears down what it uses.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, thread, [thread] {
            thread->quit();
            thread->wait();
        });
    }
    thread->start();
}

void ContainerService::getAll(QObject *context, std::function<void(Catalogue)> done)
{
    QPointer<QObject> guard(context);
    if (auto prefetch = std::exchange(m_prefetch, {});
        prefetch && prefetch->address == appConfig().dataUrl) {
        auto deliver = [guard, done](Catalogue entries) {
            if (guard)
                done(std::move(entries));
        };
        if (!prefetch->done) {
            prefetch->taker = deliver;
            return;
        }
        // As a request of its own would: never before this call returns.
        QMetaObject::invokeMethod(
            this, [prefetch, deliver] { deliver(std::move(prefetch->result)); },
            Qt::QueuedConnection);
        return;
    }

    const auto finish = [guard, done](std::optional<QByteArray> text, QString error) {
        // Reading the document is most of a load: it runs beside the window's first
        // frames instead of before them. The result is handed over on this thread.
        QThreadPool::globalInstance()->start([guard, done, text, error]() mutable {
            auto result = std::make_shared<Catalogue>(readFetched(std::move(text), &error));
            // The GUI thread outlives the service; `guard` drops a result nobody waits for.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, done, result, error] {
                    reportLoadError(error);
                    if (guard)
                        done(std::move(*result));
                },
                Qt::QueuedConnection);
        });
    };
    fetchDocument(networkAccess(), this, appConfig().dataUrl, finish);
}

void ContainerService::getBuildnumber(QObject *context, std::function<void(QString)> done)
{
    QPointer<QObject> guard(context);
    const auto finish = [guard, done](const std::optional<QString> &build) {
        if (!build)
            debugLine(QStringLiteral("Failed to get version!"));
        if (guard)
            done(build.value_or(QStringLiteral("-1")));
    };
    const QUrl url(appConfig().versionUrl);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() ||
        (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))) {
        finish(std::nullopt);
        return;
    }
    QNetworkReply *reply = networkAccess().get(getRequest(url));
    QObject::connect(reply, &QNetworkReply::finished, this, [reply, finish] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (reply->error() != QNetworkReply::NoError || status.toInt() != 200) {
            finish(std::nullopt);
            return;
        }
        const QByteArray text = bodyAsUtf8(
            reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
        boost::system::error_code ec;
        const json::value document =
            json::parse(std::string_view(text.constData(), std::size_t(text.size())), ec);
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
