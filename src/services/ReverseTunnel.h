#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QProcess;

namespace corvane {

// Lends a device without internet access the registry through this computer:
// three `ssh -R` tunnels, one per registry endpoint, started one after the
// other without holding up the window. Each `ssh` that has not returned within
// `durations::tunnelLogin` is ended. Nothing is reported; `finished` comes once
// the last `ssh` process is gone.
class ReverseTunnel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReverseTunnel)
public:
    // Docker Hub: registry, image content, auth/API, in tunnel order.
    static constexpr std::array<const char *, 3> endpoints{
        "registry-1.docker.io",
        "production.cloudflare.docker.com",
        "auth.docker.io",
    };

    explicit ReverseTunnel(QObject *parent = nullptr);

    bool started() const { return m_started; }
    // Starts the three tunnels unless already started.
    void createReverseTunnel(const QString &address);

    // The exact arguments of tunnel i.
    static QStringList arguments(int index, const QString &address);
    // A host name or an IP address: anything else could turn into an ssh option.
    static bool isSafeAddress(const QString &address);

signals:
    void finished(); // the last ssh has returned (or could not start)

private:
    void runNext();

    bool m_started = false;
    QString m_address;
    int m_next = 0;
};

} // namespace corvane
