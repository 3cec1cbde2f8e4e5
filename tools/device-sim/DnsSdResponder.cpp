/*
 * Answers multicast DNS questions about one configured device, and does so only for queriers on
 * the loopback interface. `start` opens one socket for listening and one for sending, then
 * launches a thread whose loop receives packets, drops those from elsewhere and hands the rest to
 * `answer`. That builds the device's records, picks the ones asked for and sends them to the group
 * or straight back to the querier. The thread shares the sockets and the stop flag with its owner,
 * so `stop` joins it before closing the sockets.
 */
#include "DnsSdResponder.h"

#include "services/DnsCodec.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace dns = corvane::dns;

namespace {

constexpr std::uint16_t mdnsPort = 5353;
constexpr const char *mdnsGroup = "224.0.0.251";
constexpr const char *serviceType = "_device_info._tcp.local";
// What makes the launcher take an instance for one of its devices.
constexpr const char *marker = "tolvex.corvane";
constexpr std::uint32_t ttl = 120;
constexpr std::uint16_t typeAny = 255;

// Returns true on success, so that calls can be chained in one condition that ends at the first
// failure and leaves its errno in place.
bool setInt(int fd, int level, int option, int value)
{
    return setsockopt(fd, level, option, &value, sizeof value) == 0;
}

dns::Name nameOf(const std::string &text)
{
    return dns::Name::fromText(text);
}

} // namespace

DnsSdResponder::DnsSdResponder(Device device) : m_device(std::move(device)) {}

DnsSdResponder::~DnsSdResponder()
{
    stop();
}

bool DnsSdResponder::start(std::string &error)
{
    // Index 0 is never a real interface. Refusing it here also lets `run` use 0 for a packet whose
    // arrival interface is unknown.
    m_loopbackIndex = if_nametoindex("lo");
    if (m_loopbackIndex == 0) {
        error = "no loopback interface";
        return false;
    }
    in_addr group{};
    inet_pton(AF_INET, mdnsGroup, &group);
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);

    // The receiver is bound to the group address and hears only its own membership.
    m_receiver = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in bindTo{};
    bindTo.sin_family = AF_INET;
    bindTo.sin_port = htons(mdnsPort);
    bindTo.sin_addr = group;
    ip_mreqn membership{};
    membership.imr_multiaddr = group;
    membership.imr_address = loopback;
    membership.imr_ifindex = int(m_loopbackIndex);
    // Address reuse must be set before `bind` to have an effect, and it lets other mDNS programs
    // on this machine share port 5353. Turning IP_MULTICAST_ALL off limits delivery to groups this
    // socket joined itself, and IP_PKTINFO supplies the arrival interface that `run` checks.
    if (m_receiver < 0 || !setInt(m_receiver, SOL_SOCKET, SO_REUSEADDR, 1) ||
        !setInt(m_receiver, IPPROTO_IP, IP_MULTICAST_ALL, 0) ||
        !setInt(m_receiver, IPPROTO_IP, IP_PKTINFO, 1) ||
        bind(m_receiver, reinterpret_cast<sockaddr *>(&bindTo), sizeof bindTo) != 0 ||
        setsockopt(m_receiver, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) !=
            0) {
        // The text is built before `stop`, because closing sockets may overwrite errno.
        error = std::string("cannot listen for mDNS on loopback: ") + std::strerror(errno);
        stop();
        return false;
    }

    // Answers leave from port 5353, as mDNS wants, and only through loopback.
    m_sender = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in sendFrom{};
    sendFrom.sin_family = AF_INET;
    sendFrom.sin_port = htons(mdnsPort);
    sendFrom.sin_addr = loopback;
    ip_mreqn outgoing{};
    outgoing.imr_address = loopback;
    outgoing.imr_ifindex = int(m_loopbackIndex);
    if (m_sender < 0 || !setInt(m_sender, SOL_SOCKET, SO_REUSEADDR, 1) ||
        bind(m_sender, reinterpret_cast<sockaddr *>(&sendFrom), sizeof sendFrom) != 0 ||
        setsockopt(m_sender, IPPROTO_IP, IP_MULTICAST_IF, &outgoing, sizeof outgoing) != 0 ||
        !setInt(m_sender, IPPROTO_IP, IP_MULTICAST_TTL, 255) ||
        !setInt(m_sender, IPPROTO_IP, IP_MULTICAST_LOOP, 1)) {
        error = std::string("cannot answer mDNS on loopback: ") + std::strerror(errno);
        // Also closes the receiver, which is already open by now, so a failed start leaves no
        // socket behind.
        stop();
        return false;
    }
    // Cleared before the thread exists: an earlier `stop` leaves the flag set, and the loop would
    // end at once.
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

// The order matters: raise the flag, wait for the thread, then close. Closing first could leave
// the thread polling a descriptor number already reused elsewhere. Descriptors go back to -1, so
// calling this again, from the destructor or after a failed start, does nothing more.
void DnsSdResponder::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int *fd : {&m_receiver, &m_sender}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void DnsSdResponder::run()
{
    std::uint8_t buffer[9000];
    char control[256];
    while (!m_stop) {
        pollfd waiting{m_receiver, POLLIN, 0};
        // The 200 ms limit lets the loop notice the stop flag when no packets arrive, so `stop`
        // waits about that long at most for an idle thread.
        if (poll(&waiting, 1, 200) <= 0)
            continue;
        sockaddr_in from{};
        iovec data{buffer, sizeof buffer};
        // Rebuilt for each packet, since `recvmsg` overwrites the name and control lengths with
        // what it actually stored.
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = recvmsg(m_receiver, &message, 0);
        if (size <= 0)
            continue;
        // Only what came in through loopback from a loopback address is answered.
        unsigned arrivedOn = 0;
        for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info{};
                // Copied out rather than read through a cast pointer, since the control buffer is
                // a plain char array without guaranteed alignment.
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                arrivedOn = unsigned(info.ipi_ifindex);
            }
        }
        const std::uint32_t source = ntohl(from.sin_addr.s_addr);
        if (arrivedOn != m_loopbackIndex || (source >> 24) != 127)
            continue;
        answer(buffer, std::size_t(size), source, ntohs(from.sin_port));
    }
}

void DnsSdResponder::answer(const std::uint8_t *data, std::size_t size, std::uint32_t fromAddress,
                            std::uint16_t fromPort)
{
    const auto query = dns::parseMessage(data, size);
    // The sender loops its multicast back to this machine, so the device's own answers can arrive
    // here too and must not be treated as questions.
    if (!query || query->isResponse())
        return;

    const dns::Name service = nameOf(serviceType);
    dns::Name instance = nameOf(serviceType);
    // The instance name goes in as a single label, so spaces or dots in it do not split it into
    // several.
    instance.labels.insert(instance.labels.begin(), m_device.instance);
    const dns::Name host = nameOf(m_device.host);

    const auto record = [](const dns::Name &name, std::uint16_t type, bool unique) {
        dns::Record r;
        r.name = name;
        r.type = type;
        r.rclass = dns::ClassIn;
        // Set for records only this device owns. The PTR record is shared: other devices may list
        // instances under the same service type, and flushing would drop theirs from caches.
        r.cacheFlush = unique;
        r.ttl = ttl;
        return r;
    };
    dns::Record ptr = record(service, dns::TypePtr, false);
    ptr.target = instance;
    dns::Record srv = record(instance, dns::TypeSrv, true);
    srv.port = m_device.port;
    srv.target = host;
    dns::Record txt = record(instance, dns::TypeTxt, true);
    txt.texts = {marker};
    dns::Record a = record(host, dns::TypeA, true);
    a.ipv4 = m_device.address;

    std::vector<dns::Record> answers, additionals;
    // Several questions in one packet can call for the same record, which is listed only once per
    // section.
    const auto add = [](std::vector<dns::Record> &list, const dns::Record &r) {
        for (const auto &known : list)
            if (known.sameRecord(r))
                return;
        list.push_back(r);
    };
    for (const auto &question : query->questions) {
        if (question.qclass != dns::ClassIn && question.qclass != typeAny)
            continue;
        const bool any = question.type == typeAny;
        // A browsing query gets the service, text and address records along with the pointer, so
        // the querier can resolve the instance without asking again.
        if (question.name.sameAs(service) && (any || question.type == dns::TypePtr)) {
            add(answers, ptr);
            add(additionals, srv);
            add(additionals, txt);
            add(additionals, a);
        } else if (question.name.sameAs(instance)) {
            if (any || question.type == dns::TypeSrv) {
                add(answers, srv);
                add(additionals, a);
            }
            if (any || question.type == dns::TypeTxt)
                add(answers, txt);
        } else if (question.name.sameAs(host) && (any || question.type == dns::TypeA)) {
            add(answers, a);
        }
    }
    // Questions about other names get silence, not an empty reply, as is usual in mDNS where many
    // hosts hear each question.
    if (answers.empty())
        return;
    const auto response = dns::buildResponse(answers, additionals);
    if (response.empty())
        return;

    sockaddr_in to{};
    to.sin_family = AF_INET;
    // A query sent from port 5353 comes from a full mDNS participant, so the answer goes to the
    // group where other listeners can cache it.
    if (fromPort == mdnsPort) {
        to.sin_port = htons(mdnsPort);
        inet_pton(AF_INET, mdnsGroup, &to.sin_addr);
    } else {
        // A one-shot querier on another port is answered directly.
        to.sin_port = htons(fromPort);
        to.sin_addr.s_addr = htonl(fromAddress);
    }
    sendto(m_sender, response.data(), response.size(), 0, reinterpret_cast<sockaddr *>(&to),
           sizeof to);
}
