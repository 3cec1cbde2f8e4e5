#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <utility>

class QNetworkReply;

namespace corvane {

// One HTTP GET of outside content, held to two bounds: its body is collected as
// it arrives and the transfer stops once it passes `capBytes`, and it is given up
// when nothing has arrived for `stall` (a server that accepts and never answers,
// or stops halfway). A transfer that keeps sending is never cut, however slow.
// Owns the reply; `finished` comes once, whatever the ending.
class BoundedDownload : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoundedDownload)
public:
    enum class Ending { Running, Finished, Stalled, TooLarge };

    BoundedDownload(QNetworkReply *reply, qint64 capBytes, std::chrono::milliseconds stall,
                    QObject *parent = nullptr);
    ~BoundedDownload() override;

    QNetworkReply *reply() const { return m_reply; }
    Ending ending() const { return m_ending; }
    // The body as far as it arrived (whole when the reply finished well).
    const QByteArray &body() const { return m_body; }
    QByteArray takeBody() { return std::exchange(m_body, {}); }
    // Stops the transfer without an ending of its own: no `finished`.
    void cancel();

    // "The server stopped answering: nothing arrived for 15 s", for the debug lines.
    static QString stalledText(std::chrono::milliseconds stall);

signals:
    void finished();

private:
    void readBody();
    void checkAnnouncedLength();
    void giveUp(Ending ending);
    void onFinished();

    QNetworkReply *m_reply;
    qint64 m_cap;
    QByteArray m_body;
    QTimer m_stall;
    Ending m_ending = Ending::Running;
    bool m_finished = false;
};

} // namespace corvane
