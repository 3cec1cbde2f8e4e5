#pragma once

#include "services/DnsCodec.h"
#include "services/MdnsClient.h"

#include <QObject>
#include <QString>

#include <deque>
#include <vector>

namespace corvane {

// A device found on the network.
struct DnsSDEntry
{
    QString name;    // instance name without "._device_info._tcp.local"
    QString address; // IPv4, dotted decimal

    QString toString() const { return name + QLatin1Char(':') + address; }
};

namespace discovery {
inline const QString serviceType = QStringLiteral("_device_info._tcp.local");
inline const QString marker = QStringLiteral("tolvex.corvane");

// The text of a TXT record: its non-empty character-strings as UTF-8, each followed by a line
// break.
QString txtText(const dns::Record &record);
// A marked device of ours: the text of one of its TXT records begins with the marker.
bool isMarked(const std::vector<dns::Record> &txtRecords);
QString instanceName(const dns::Name &fullName);
} // namespace discovery

// One discovery pass with its own client: PTR, then for each instance in turn
// SRV, TXT and A; each device that carries the marker and has an IPv4 address
// is announced through `discovered`. Deletes itself when done.
class DiscoveryPass : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiscoveryPass)

public:
    explicit DiscoveryPass(QObject *parent = nullptr);

    // Runs from the event loop; a failure ends the pass silently.
    void start();

signals:
    void discovered(const corvane::DnsSDEntry &entry);
    // The pass is over (done or failed); the object is deleted afterwards.
    void finished();

private:
    void pump();
    void resolveInstance(const dns::Name &instance);
    void resolveService(const dns::Name &instance, std::vector<dns::Record> services,
                        std::size_t index);
    void resolveAddress(const dns::Name &instance, std::vector<dns::Record> services,
                        std::size_t index, bool marked);
    void end();

    MdnsClient m_client;
    std::deque<dns::Name> m_instances;
    bool m_browsing = false; // the PTR lookup still runs
    bool m_busy = false;     // an instance is being resolved
    bool m_ended = false;
};

// Device discovery for the launcher: runs passes on request and announces every
// device they find. The root owns it and hands it to the store.
class ServiceDiscovery : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceDiscovery)

public:
    explicit ServiceDiscovery(QObject *parent = nullptr) : QObject(parent) {}

    // Starts one pass; callers do not wait for it.
    void serviceDiscovery() { startPass(); }
    // The same, handing out the pass so that tests can wait for its end.
    DiscoveryPass *startPass();

signals:
    // A marked device with an IPv4 address, from any pass, in the order found.
    void deviceDiscovered(const corvane::DnsSDEntry &entry);
};

} // namespace corvane
