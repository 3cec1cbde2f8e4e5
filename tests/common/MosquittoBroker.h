#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// A real mosquitto on 127.0.0.1 and a free port, with its own config and log
// in a temporary folder. stop() kills it; start() again keeps the port.
class MosquittoBroker
{
public:
    // allowAnonymous false: every CONNECT is refused with "not authorised".
    explicit MosquittoBroker(bool allowAnonymous = true)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        // Run as root, mosquitto drops to its own user, which must be able to write the log.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther);
        QFile config(configPath());
        if (config.open(QIODevice::WriteOnly)) {
            config.write(QStringLiteral("listener %1 127.0.0.1\n"
                                        "allow_anonymous %3\n"
                                        "log_dest file %2\n"
                                        "log_type all\n")
                             .arg(m_port)
                             .arg(logPath())
                             .arg(allowAnonymous ? "true" : "false")
                             .toUtf8());
        }
    }
    ~MosquittoBroker() { stop(); }

    static QString program()
    {
        QString path = QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(
                QStringLiteral("mosquitto"),
                {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        return path;
    }

    // Starts and waits until the port accepts connections.
    bool start()
    {
        m_process.setProgram(program());
        m_process.setArguments({QStringLiteral("-c"), configPath()});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(200))
                return true;
            if (m_process.state() != QProcess::Running)
                return false;
            QTest::qWait(50);
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    int port() const { return m_port; }
    QString logPath() const { return m_dir.filePath(QStringLiteral("mosquitto.log")); }

    // The broker's log so far, one line each, the time stamp removed.
    QStringList log() const
    {
        QFile file(logPath());
        QStringList lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            QString line = QString::fromUtf8(raw);
            const int colon = line.indexOf(QStringLiteral(": "));
            if (colon > 0)
                line = line.mid(colon + 2);
            if (!line.isEmpty())
                lines.append(line);
        }
        return lines;
    }

private:
    QString configPath() const { return m_dir.filePath(QStringLiteral("mosquitto.conf")); }

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
