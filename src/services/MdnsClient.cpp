#include "services/MdnsClient.h"

#include "utils/Durations.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>

namespace corvane {

namespace {

bool hasIpv4(const QNetworkInterface &iface)
{
    const auto entries = iface.addressEntries();
    return std::any_of(entries.begin(), entries.end(), [](const QNetworkAddressEntry &entry) {
        return entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
    });
}

bool matches(const dns::Record &record, const dns::Name &name, std::uint16_t type)
{
    return record.type == type && record.name.sameAs(name);
}

} // namespace

MdnsClient::MdnsClient(QObject *parent) : QObject(parent) {}

MdnsClient::~MdnsClient()
{
    stop();
}

bool MdnsClient::start()
{
    stop();
    m_socket = new QUdpSocket(this);
    // ShareAddress sets SO_REUSEADDR only, so the port is shared with the
    // system's responder and other queriers without SO_REUSEPORT.
    if (!m_socket->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress)) {
        stop();
        return false;
    }
    m_socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(255));

    // Every IPv4 interface that is up, loopback included even though it does not
    // advertise multicast; one that refuses the group is left out.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const auto &iface : interfaces) {
        if (!iface.flags().testFlag(QNetworkInterface::IsUp) || !hasIpv4(iface))
            continue;
        if (m_socket->joinMulticastGroup(group, iface))
            m_joined.append(iface);
    }
    if (m_joined.isEmpty()) {
        stop();
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &MdnsClient::readPending);
    connect(m_socket, &QUdpSocket::errorOccurred, this, &MdnsClient::fail);
    return true;
}

void MdnsClient::stop()
{
    // Timers go later: stop() may run inside one of their timeouts.
    for (auto &lookup : m_lookups) {
        lookup.timer->stop();
        lookup.timer->deleteLater();
    }
    m_lookups.clear();
    m_joined.clear();
    m_cache.clear();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

qintptr MdnsClient::socketDescriptor() const
{
    return m_socket ? m_socket->socketDescriptor() : -1;
}

void MdnsClient::lookup(const dns::Name &name, std::uint16_t type, RecordHandler onRecord,
                        DoneHandler onDone)
{
    if (!m_socket)
        return;
    Lookup lookup;
    lookup.id = m_nextId++;
    lookup.name = name;
    lookup.type = type;
    lookup.onRecord = std::move(onRecord);
    lookup.onDone = std::move(onDone);
    for (const auto &record : m_cache) {
        if (matches(record, name, type))
            lookup.records.push_back(record);
    }
    const bool cached = !lookup.records.empty();
    const quint64 id = lookup.id;
    lookup.timer = new QTimer(this);
    lookup.timer->setSingleShot(true);
    // A cached answer still comes back through the event loop, never inside this call.
    lookup.timer->setInterval(cached ? std::chrono::milliseconds(0) : durations::mdnsLookupTimeout);
    connect(lookup.timer, &QTimer::timeout, this, [this, id] { finish(id); });
    QTimer *timer = lookup.timer;
    m_lookups.push_back(std::move(lookup));
    if (!cached && !sendQuery(name, type))
        return; // failed: the lookup is gone with the rest
    timer->start();
}

bool MdnsClient::sendQuery(const dns::Name &name, std::uint16_t type)
{
    const auto wire = dns::buildQuery(name, type);
    if (wire.empty()) {
        fail();
        return false;
    }
    const QByteArray datagram(reinterpret_cast<const char *>(wire.data()),
                              static_cast<qsizetype>(wire.size()));
    // The outgoing interface is chosen explicitly for each send: a multicast
    // route may not exist, and loopback has none by default.
    const auto joined = m_joined; // a failing send stops the client and clears the list
    for (const auto &iface : joined) {
        if (!m_socket)
            return false;
        m_socket->setMulticastInterface(iface);
        if (m_socket->writeDatagram(datagram, group, port) < 0) {
            fail();
            return false;
        }
    }
    return m_socket != nullptr;
}

void MdnsClient::readPending()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            continue;
        const QByteArray data = datagram.data();
        const auto message = dns::parseMessage(reinterpret_cast<const std::uint8_t *>(data.data()),
                                               static_cast<std::size_t>(data.size()));
        // Queries, ours looped back included, and broken packets carry nothing for us.
        if (!message || !message->isResponse())
            continue;
        for (const auto *section : {&message->answers, &message->additionals}) {
            for (const auto &record : *section)
                take(record);
        }
        // Handlers run after the whole packet is filed, so they see all of it.
        std::vector<quint64> ids;
        for (const auto &lookup : m_lookups)
            ids.push_back(lookup.id);
        for (const quint64 id : ids)
            deliver(id);
    }
}

void MdnsClient::take(const dns::Record &record)
{
    if (record.rclass != dns::ClassIn)
        return;
    const auto same = [&record](const dns::Record &other) { return other.sameRecord(record); };
    if (record.ttl == 0) {
        // A goodbye: the record is gone.
        m_cache.erase(std::remove_if(m_cache.begin(), m_cache.end(), same), m_cache.end());
        return;
    }
    if (std::none_of(m_cache.begin(), m_cache.end(), same))
        m_cache.push_back(record);
    for (auto &lookup : m_lookups) {
        if (matches(record, lookup.name, lookup.type) &&
            std::none_of(lookup.records.begin(), lookup.records.end(), same))
            lookup.records.push_back(record);
    }
}

MdnsClient::Lookup *MdnsClient::find(quint64 id)
{
    const auto it = std::find_if(m_lookups.begin(), m_lookups.end(),
                                 [id](const Lookup &lookup) { return lookup.id == id; });
    return it == m_lookups.end() ? nullptr : &*it;
}

void MdnsClient::deliver(quint64 id)
{
    // A handler may stop the client or start lookups: look the lookup up again each time.
    for (Lookup *lookup = find(id); lookup && lookup->delivered < lookup->records.size();
         lookup = find(id)) {
        const dns::Record record = lookup->records[lookup->delivered++];
        if (lookup->onRecord) {
            const RecordHandler handler = lookup->onRecord;
            handler(record);
        }
    }
}

void MdnsClient::finish(quint64 id)
{
    deliver(id);
    const auto it = std::find_if(m_lookups.begin(), m_lookups.end(),
                                 [id](const Lookup &lookup) { return lookup.id == id; });
    if (it == m_lookups.end())
        return;
    const std::vector<dns::Record> records = std::move(it->records);
    const DoneHandler onDone = std::move(it->onDone);
    it->timer->deleteLater();
    m_lookups.erase(it);
    if (onDone)
        onDone(records);
}

void MdnsClient::fail()
{
    // The socket may report the same failure twice (error signal, then the call's result).
    const bool running = m_socket != nullptr;
    stop();
    if (running)
        emit failed();
}

} // namespace corvane
