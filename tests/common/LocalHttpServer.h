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
#include <QUrl>

// A small real HTTP/1.1 server on 127.0.0.1 and a free port, for tests. Each
// path answers with a fixed status, headers and body; unknown paths get 404.
// Every answer closes its connection.
class LocalHttpServer : public QObject
{
public:
    struct Response
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool cutShort = false;   // announce the body but close before sending it
        bool omitLength = false; // no Content-Length: the body ends with the connection
    };

    explicit LocalHttpServer(QObject *parent = nullptr) : QObject(parent)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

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

        Response response;
        if (auto it = m_routes.constFind(path); it != m_routes.constEnd()) {
            response = *it;
        } else {
            response.status = 404;
            response.body = "Not found";
            response.headers.append(
                qMakePair(QByteArray("Content-Type"), QByteArray("text/plain")));
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                         reason(response.status) + "\r\n";
        for (const auto &[name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        if (!response.omitLength)
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (!response.cutShort)
            out += response.body;
        socket->write(out);
        socket->flush();
        socket->disconnectFromHost();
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
};
