/*
 * Collects a reply's body while guarding its size and its silences. Redirects, headers, progress
 * and body bytes restart the stall timer; readBody and checkAnnouncedLength compare sizes with the
 * cap. Either bound leads to giveUp, which records the ending and aborts, and the reply's own
 * finished signal then brings good and bad endings alike through onFinished.
 */
#include "services/BoundedDownload.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace corvane {

BoundedDownload::BoundedDownload(QNetworkReply *reply, qint64 capBytes,
                                 std::chrono::milliseconds stall, QObject *parent)
    : QObject(parent), m_reply(reply), m_cap(capBytes)
{
    reply->setParent(this);
    m_stall.setSingleShot(true);
    m_stall.setInterval(stall);
    connect(&m_stall, &QTimer::timeout, this, [this] { giveUp(Ending::Stalled); });
    // Any answer from the server counts as life: a redirect, the headers, body bytes.
    const auto alive = [this] {
        if (m_ending == Ending::Running)
            m_stall.start();
    };
    connect(reply, &QNetworkReply::redirected, this, alive);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, alive] {
        alive();
        checkAnnouncedLength();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, alive);
    connect(reply, &QNetworkReply::readyRead, this, [this, alive] {
        alive();
        readBody();
    });
    connect(reply, &QNetworkReply::finished, this, &BoundedDownload::onFinished);
    m_stall.start();
}

BoundedDownload::~BoundedDownload()
{
    if (m_ending == Ending::Running)
        cancel();
}

void BoundedDownload::cancel()
{
    m_stall.stop();
    // Disconnected before the abort, whose finished signal would otherwise reach onFinished.
    m_reply->disconnect(this);
    m_reply->abort();
}

QString BoundedDownload::stalledText(std::chrono::milliseconds stall)
{
    return QStringLiteral("The server stopped answering: nothing arrived for %1 s")
        .arg(double(stall.count()) / 1000.0);
}

void BoundedDownload::readBody()
{
    if (m_ending != Ending::Running)
        return;
    // Taken as it comes: the reply's own buffer never holds more than one arrival.
    m_body += m_reply->readAll();
    // A body of exactly the cap passes: with a cap of 10, the eleventh byte ends the transfer.
    if (m_body.size() > m_cap)
        giveUp(Ending::TooLarge);
}

void BoundedDownload::checkAnnouncedLength()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A redirect's own length says nothing about the document.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (length.isValid() && length.toLongLong() > m_cap && (status < 300 || status >= 400))
        giveUp(Ending::TooLarge);
}

void BoundedDownload::giveUp(Ending ending)
{
    if (m_ending != Ending::Running)
        return;
    // Set before the abort, so that onFinished finds an ending to keep and readBody takes no more
    // bytes.
    m_ending = ending;
    m_stall.stop();
    m_body.clear();
    // Emits finished() at once; onFinished keeps this ending.
    m_reply->abort();
}

void BoundedDownload::onFinished()
{
    if (std::exchange(m_finished, true))
        return;
    m_stall.stop();
    if (m_ending == Ending::Running) {
        // Takes what is still in the reply. That can pass the cap and call giveUp, hence the
        // second look at the ending.
        readBody();
        if (m_ending == Ending::Running)
            m_ending = Ending::Finished;
    }
    emit finished();
}

} // namespace corvane
