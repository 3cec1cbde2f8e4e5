#include "services/ReverseTunnel.h"

#include "utils/Durations.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace corvane {

Q_LOGGING_CATEGORY(lcTunnel, "corvane.tunnel")

ReverseTunnel::ReverseTunnel(QObject *parent) : QObject(parent) {}

QStringList ReverseTunnel::arguments(int index, const QString &address)
{
    // The registry speaks TLS, so the target side is port 443 as well.
    return {
        QStringLiteral("-Nf"), QStringLiteral("-R"),
        QStringLiteral("127.0.%1.1:443:%2:443").arg(index + 1).arg(QLatin1String(endpoints[index])),
        QStringLiteral("root@") + address};
}

bool ReverseTunnel::isSafeAddress(const QString &address)
{
    if (address.isEmpty() || address.size() > 253)
        return false;
    QHostAddress ip;
    if (ip.setAddress(address) && !address.startsWith(QLatin1Char('-')))
        return true;
    // Dot-separated labels of letters, digits, '-' and '_', none starting with '-'.
    static const QRegularExpression hostName(QStringLiteral(
        "^[A-Za-z0-9_]([A-Za-z0-9_-]{0,62})(\\.[A-Za-z0-9_]([A-Za-z0-9_-]{0,62}))*\\.?$"));
    return hostName.match(address).hasMatch();
}

void ReverseTunnel::createReverseTunnel(const QString &address)
{
    if (m_started) {
        emit finished();
        return;
    }
    m_started = true;
    if (!isSafeAddress(address)) {
        qCDebug(lcTunnel).noquote() << "Not a host name or address, no tunnels:" << address;
        emit finished();
        return;
    }
    m_address = address;
    m_next = 0;
    runNext();
}

void ReverseTunnel::runNext()
{
    if (m_next >= int(endpoints.size())) {
        emit finished();
        return;
    }
    auto *process = new QProcess(this);
    // With -f the logged-in ssh stays behind in the background: it must not
    // hold a pipe to us, and its output is not ours to read.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const auto done = [this, process] {
        process->deleteLater();
        ++m_next;
        runNext();
    };
    QObject::connect(process, &QProcess::finished, this, done);
    // A login that hangs (a prompt, a silent network) would hold up every later
    // run: it is ended, and the run goes on once the process is really gone.
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);
    QObject::connect(limit, &QTimer::timeout, process, [process] {
        qCDebug(lcTunnel) << "ssh did not return in time, ending it";
        process->kill();
    });
    QObject::connect(process, &QProcess::started, limit,
                     [limit] { limit->start(durations::tunnelLogin); });
    QObject::connect(process, &QProcess::errorOccurred, this, [done](QProcess::ProcessError error) {
        // A missing ssh leaves no trace; the next tunnel is tried all the same.
        if (error == QProcess::FailedToStart)
            done();
    });
    process->start(QStringLiteral("ssh"), arguments(m_next, m_address));
}

} // namespace corvane
