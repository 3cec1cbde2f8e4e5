#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

// A small real HTTP/1.1 server on 127.0.0.1 and a free port, for tests. Each
// path answers with a fixed status, headers and body; unknown paths get 404.
// Every answer closes its connection. A path can also misbehave as servers
// out there do: never answer, trickle, stop halfway, never end.
class LocalHttpServer : public QObject
{
public:
    struct Response
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool cutShort = false;     // announce the body but close before sending it
        bool omitLength = false;   // no Content-Length: the body ends with the connection
        bool silent = false;       // take the request and never answer, never close
        int trickleMs = 0;         // the head at once, then the body one byte every so often
        bool endless = false;      // `body` over and over, without a length, until the client goes
        qsizetype closeAfter = -1; // announce the whole body, close after this many of its bytes
        bool held = false;         // answer only once release() is called for the path
    };

    // On a free port, or on `port` (0: a free one).
    explicit LocalHttpServer(QObject *parent = nullptr, quint16 port = 0) : QObject(parent)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
        m_server.listen(QHostAddress::LocalHost, port);
    }

    // Stops taking connections (those open stay), and takes them again on the same port.
    void close() { m_server.close(); }
    bool listen(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }

    // Answers the held requests of `path`, and later ones at once.
    void release(const QString &path)
    {
        if (auto it = m_routes.find(path); it != m_routes.end())
            it->held = false;
        const QList<QPointer<QTcpSocket>> waiting = m_held.take(path);
        for (const QPointer<QTcpSocket> &socket : waiting) {
            if (socket)
                answer(socket, path);
        }
    }
    int heldCount(const QString &path) const { return int(m_held.value(path).size()); }
    // Body bytes sent on `path` so far (an endless body's included).
    qint64 bodyBytesSent(const QString &path) const { return m_sent.value(path); }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }

    void route(const QString &path, const Response &response) { m_routes.insert(path, response); }
    void routeBody(const QString &path, const QByteArray &body, const QByteArray &contentType,
                   int status = 200)
    {
        Response r;
        r.status = status;
        if (!contentType.isEmpty())
            r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
        r.body = body;
        route(path, r);
    }
    void redirect(const QString &path, const QString &target, int status = 302)
    {
        Response r;
        r.status = status;
        r.headers.append(qMakePair(QByteArray("Location"), target.toUtf8()));
        route(path, r);
    }

    // Paths requested so far, in order.
    QStringList requests() const { return m_requests; }
    int hits(const QString &path) const { return int(m_requests.count(path)); }

    // A port on 127.0.0.1 where nothing listens (taken and released again).
    static quint16 unusedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void readRequest(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        m_buffers.remove(socket);
        const QList<QByteArray> requestLine = head.split('\n').value(0).trimmed().split(' ');
        const QString path = QString::fromUtf8(requestLine.value(1));
        m_requests.append(path);
        if (auto it = m_routes.constFind(path); it != m_routes.constEnd() && it->held) {
            m_held[path].append(socket);
            return;
        }
        answer(socket, path);
    }

    void answer(QTcpSocket *socket, const QString &path)
    {
        Response response;
        if (auto it = m_routes.constFind(path); it != m_routes.constEnd()) {
            response = *it;
        } else {
            response.status = 404;
            response.body = "Not found";
            response.headers.append(
                qMakePair(QByteArray("Content-Type"), QByteArray("text/plain")));
        }
        if (response.silent)
            return; // the connection stays open, and nothing comes
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                         reason(response.status) + "\r\n";
        for (const auto &[name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        if (!response.omitLength && !response.endless)
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (response.endless) {
            socket->write(out);
            keepSending(socket, path, response.body);
            return;
        }
        if (response.trickleMs > 0) {
            socket->write(out);
            trickle(socket, path, response.body, response.trickleMs);
            return;
        }
        QByteArray body = response.cutShort ? QByteArray() : response.body;
        if (response.closeAfter >= 0)
            body.truncate(response.closeAfter);
        out += body;
        m_sent[path] += body.size();
        socket->write(out);
        socket->flush();
        socket->disconnectFromHost();
    }

    // Tops the socket up whenever it drained, for as long as the client reads.
    void keepSending(QTcpSocket *socket, const QString &path, const QByteArray &chunk)
    {
        const auto topUp = [this, socket, path, chunk] {
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * chunk.size()) {
                socket->write(chunk);
                m_sent[path] += chunk.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
        topUp();
    }

    void trickle(QTcpSocket *socket, const QString &path, const QByteArray &body, int intervalMs)
    {
        auto *timer = new QTimer(socket);
        auto next = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, path, body, next] {
            if (*next >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*next)++, 1));
            m_sent[path] += 1;
        });
        timer->start(intervalMs);
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 307:
            return "Temporary Redirect";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
        }
    }

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QStringList m_requests;
    QHash<QString, QList<QPointer<QTcpSocket>>> m_held;
    QHash<QString, qint64> m_sent;
};
