#include "LicenseContent.h"

#include "services/ContainerService.h"
#include "utils/DebugLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace corvane {

LicenseContent::~LicenseContent()
{
    // A dialog closed before the text arrived: not a failure worth a log line.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void LicenseContent::setAddress(const QString &address)
{
    if (m_address == address)
        return;
    m_address = address;
    emit addressChanged();
}

void LicenseContent::fail(const QString &description)
{
    // Nobody waits for the fetch: the log is the only place the failure goes.
    debugLine(QStringLiteral("Failed to load license content: ") + description);
    emit finished();
}

void LicenseContent::fetchLicenseContent()
{
    if (m_reply)
        return;
    const QUrl url(m_address);
    // An HTTP GET: the network layer would also read file: and qrc: addresses.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fail(QStringLiteral("not a web address: ") + m_address);
        return;
    }
    // The same HTTP client as the catalogue: one connection pool, one set of settings.
    m_reply = ContainerService::networkAccess().get(QNetworkRequest(url));
    emit loadingChanged();
    connect(m_reply, &QNetworkReply::finished, this, [this, reply = m_reply.data()] {
        reply->deleteLater();
        m_reply.clear();
        emit loadingChanged();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 200 && reply->error() == QNetworkReply::NoError) {
            m_content = QString::fromUtf8(reply->readAll());
            emit contentChanged();
            emit finished();
        } else if (status != 0) {
            fail(QStringLiteral("Failed to load license content"));
        } else {
            fail(reply->errorString());
        }
    });
}

} // namespace corvane
