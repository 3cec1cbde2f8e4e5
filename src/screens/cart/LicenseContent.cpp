#include "LicenseContent.h"

#include "services/BoundedDownload.h"
#include "services/ContainerService.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"
#include "utils/Limits.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace corvane {

LicenseContent::~LicenseContent()
{
    // A dialog closed before the text arrived: not a failure worth a log line.
    if (m_download)
        m_download->disconnect(this);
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
    if (m_download)
        return;
    const QUrl url(m_address);
    // An HTTP GET: the network layer would also read file: and qrc: addresses.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fail(QStringLiteral("not a web address: ") + m_address);
        return;
    }
    // The same HTTP client as the version check: one connection pool, one set of settings.
    m_download = new BoundedDownload(ContainerService::networkAccess().get(QNetworkRequest(url)),
                                     limits::licenseBytes, durations::downloadStall, this);
    emit loadingChanged();
    connect(m_download, &BoundedDownload::finished, this, [this, download = m_download.data()] {
        download->deleteLater();
        m_download.clear();
        emit loadingChanged();
        QNetworkReply *reply = download->reply();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        switch (download->ending()) {
        case BoundedDownload::Ending::Stalled:
            fail(BoundedDownload::stalledText(durations::downloadStall));
            return;
        case BoundedDownload::Ending::TooLarge:
            if (status != 200)
                break; // a long error page is a failed fetch like any other
            m_content = QStringLiteral("The terms are too long to show here.");
            emit contentChanged();
            fail(QStringLiteral("larger than %1 bytes").arg(limits::licenseBytes));
            return;
        case BoundedDownload::Ending::Running:
        case BoundedDownload::Ending::Finished:
            break;
        }
        if (status == 200 && download->ending() == BoundedDownload::Ending::Finished &&
            reply->error() == QNetworkReply::NoError) {
            m_content = QString::fromUtf8(download->takeBody());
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
