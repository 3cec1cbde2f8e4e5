#pragma once

#include "services/DnsCodec.h"

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QObject>

#include <functional>
#include <list>
#include <vector>

class QTimer;
class QUdpSocket;

namespace corvane {

// A one-shot multicast DNS querier: one socket on port 5353 shared with other
// responders and queriers on the host, joined to the mDNS group on every IPv4
// interface. Every record that arrives while it runs is kept, so later lookups
// for records that came along with earlier answers are answered at once.
class MdnsClient : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MdnsClient)

public:
    using RecordHandler = std::function<void(const dns::Record &)>;
    using DoneHandler = std::function<void(const std::vector<dns::Record> &)>;

    static inline const QHostAddress group{QStringLiteral("224.0.0.251")};
    static constexpr quint16 port = 5353;

    explicit MdnsClient(QObject *parent = nullptr);
    ~MdnsClient() override;

    // Binds and joins; false when the port cannot be bound or no interface joins.
    bool start();
    // Closes the socket; pending lookups are dropped without their handlers.
    void stop();

    // Records of `type` owned by `name`: from the cache at once when it holds any,
    // else one QM query on every joined interface and what answers within
    // durations::mdnsLookupTimeout. `onRecord` sees each record as it comes (may
    // be empty); `onDone` gets all of them in arrival order when the lookup ends.
    void lookup(const dns::Name &name, std::uint16_t type, RecordHandler onRecord,
                DoneHandler onDone);

    const QList<QNetworkInterface> &joinedInterfaces() const { return m_joined; }
    qintptr socketDescriptor() const;

signals:
    // The socket failed; the client has stopped.
    void failed();

private:
    struct Lookup
    {
        quint64 id = 0;
        dns::Name name;
        std::uint16_t type = 0;
        std::vector<dns::Record> records;
        std::size_t delivered = 0;
        RecordHandler onRecord;
        DoneHandler onDone;
        QTimer *timer = nullptr;
    };

    bool sendQuery(const dns::Name &name, std::uint16_t type);
    void readPending();
    void take(const dns::Record &record);
    void deliver(quint64 id);
    void finish(quint64 id);
    void fail();
    Lookup *find(quint64 id);

    QUdpSocket *m_socket = nullptr;
    QList<QNetworkInterface> m_joined;
    std::vector<dns::Record> m_cache;
    std::list<Lookup> m_lookups;
    quint64 m_nextId = 1;
};

} // namespace corvane
