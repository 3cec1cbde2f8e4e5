/*
 * Finds marked devices by a chain of mDNS lookups, one pass at a time per client. The PTR lookup
 * fills m_instances while pump takes them out singly; each goes through resolveInstance,
 * resolveService and resolveAddress, and the last step returns to resolveService for the next SRV
 * record until none is left and pump runs again. The pass ends once browsing is over and the queue
 * is empty, or when the client fails.
 */
#include "services/ServiceDiscovery.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>

namespace corvane {

namespace discovery {

namespace {

// Dots inside a label are not escaped, so the text cannot be split back into labels reliably.
QString nameText(const dns::Name &name)
{
    QStringList labels;
    for (const auto &label : name.labels)
        labels.append(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    return labels.join(QLatin1Char('.'));
}

} // namespace

QString txtText(const dns::Record &record)
{
    QString text;
    for (const auto &string : record.texts) {
        if (string.empty())
            continue;
        text += QString::fromUtf8(string.data(), static_cast<qsizetype>(string.size()));
        text += QLatin1Char('\n');
    }
    return text;
}

// Only the start of the text counts: strings "", "tolvex.corvane", "x=1" match because the empty
// one is skipped, while "x=1" ahead of the marker does not.
bool isMarked(const std::vector<dns::Record> &txtRecords)
{
    return std::any_of(txtRecords.begin(), txtRecords.end(), [](const dns::Record &record) {
        return txtText(record).startsWith(marker);
    });
}

// Turns "box._device_info._tcp.local" into "box"; a name without the suffix stays whole.
QString instanceName(const dns::Name &fullName)
{
    return nameText(fullName).remove(QLatin1Char('.') + serviceType);
}

} // namespace discovery

// The client is both a member and a child. As a member it is destroyed before the QObject base and
// leaves the child list, so it is not deleted twice.
DiscoveryPass::DiscoveryPass(QObject *parent) : QObject(parent), m_client(this)
{
    connect(&m_client, &MdnsClient::failed, this, &DiscoveryPass::end);
}

void DiscoveryPass::start()
{
    if (!m_client.start()) {
        end();
        return;
    }
    // Set before the lookup, whose done handler clears it; while it is true, an empty queue does
    // not end the pass.
    m_browsing = true;
    m_client.lookup(
        dns::Name::fromText(discovery::serviceType.toStdString()), dns::TypePtr,
        [this](const dns::Record &ptr) {
            m_instances.push_back(ptr.target);
            pump();
        },
        [this](const std::vector<dns::Record> &) {
            m_browsing = false;
            pump();
        });
}

// Takes the next instance once the previous one is fully handled; ends the pass
// when browsing is over and nothing is left.
void DiscoveryPass::pump()
{
    if (m_ended || m_busy)
        return;
    if (m_instances.empty()) {
        if (!m_browsing)
            end();
        return;
    }
    // Held until resolveService runs out of SRV records, so PTR answers arriving meanwhile only
    // queue up.
    m_busy = true;
    const dns::Name instance = m_instances.front();
    m_instances.pop_front();
    resolveInstance(instance);
}

void DiscoveryPass::resolveInstance(const dns::Name &instance)
{
    m_client.lookup(instance, dns::TypeSrv, {},
                    [this, instance](const std::vector<dns::Record> &services) {
                        resolveService(instance, services, 0);
                    });
}

void DiscoveryPass::resolveService(const dns::Name &instance, std::vector<dns::Record> services,
                                   std::size_t index)
{
    // Reached at once when no SRV record came. With two, index 0 and 1 are resolved and 2 ends the
    // instance.
    if (index >= services.size()) {
        m_busy = false;
        pump();
        return;
    }
    // The handler captures copies because the answer may come after this call has returned.
    m_client.lookup(instance, dns::TypeTxt, {},
                    [this, instance, services, index](const std::vector<dns::Record> &texts) {
                        resolveAddress(instance, services, index, discovery::isMarked(texts));
                    });
}

void DiscoveryPass::resolveAddress(const dns::Name &instance, std::vector<dns::Record> services,
                                   std::size_t index, bool marked)
{
    const dns::Name host = services[index].target;
    m_client.lookup(
        host, dns::TypeA, {},
        [this, instance, services, index, marked](const std::vector<dns::Record> &addresses) {
            if (marked && !addresses.empty()) {
                const auto &ip = addresses.back().ipv4; // the last one received
                // Bytes 10, 0, 0, 7 become 0x0A000007. The cast precedes the shift because a first
                // byte of 128 or more would overflow int.
                const QHostAddress address(quint32(ip[0]) << 24 | quint32(ip[1]) << 16 |
                                           quint32(ip[2]) << 8 | ip[3]);
                emit discovered({discovery::instanceName(instance), address.toString()});
            }
            // Goes on whether or not the device was announced; otherwise m_busy would stay set and
            // the pass would never end.
            resolveService(instance, services, index + 1);
        });
}

void DiscoveryPass::end()
{
    if (m_ended)
        return;
    // Set first, so that a repeated call or a later pump does nothing.
    m_ended = true;
    m_client.stop();
    emit finished();
    // Deferred, because this can run inside a handler called by m_client, which is part of this
    // object.
    deleteLater();
}

DiscoveryPass *ServiceDiscovery::startPass()
{
    // Parented to the application so that a pass still running at exit is released.
    auto *pass = new DiscoveryPass(QCoreApplication::instance());
    QObject::connect(pass, &DiscoveryPass::discovered, this, &ServiceDiscovery::deviceDiscovered);
    // Queued so that the caller can connect to the pass before it runs, even if it fails at once.
    QMetaObject::invokeMethod(pass, &DiscoveryPass::start, Qt::QueuedConnection);
    return pass;
}

} // namespace corvane
