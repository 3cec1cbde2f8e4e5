/*
 * Checks the DNS codec in both directions on packets held in memory, without any socket. Packet
 * writes raw bytes, right or deliberately wrong, and parse() hands them to parseMessage, which
 * yields a message or nothing. The reading cases compare decoded fields, and the malformed rows
 * each expect the whole packet to be refused. The building cases compare buildQuery with
 * hand-written bytes, read buildResponse back through the parser, and expect an empty result for
 * what cannot be encoded. Offsets matter throughout: a compression pointer counts from the start
 * of the packet, and the header takes the first 12 bytes.
 */
#include "services/DnsCodec.h"

#include <QTest>

#include <initializer_list>
#include <string>
#include <vector>

using namespace corvane::dns;
using Bytes = std::vector<std::uint8_t>;

// Lets the byte vector travel through Qt's meta-type system, which addColumn and QFETCH use for
// test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Builds packets byte by byte; offsets are what compression pointers refer to.
struct Packet
{
    Bytes bytes;

    // Takes ints so that callers can write plain expressions; the cast keeps the low eight bits.
    // Like the other writers it returns the packet itself, so calls can be chained.
    Packet &u8(std::initializer_list<int> values)
    {
        for (int value : values)
            bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    // High byte first, as DNS numbers are sent: 0x8400 becomes 84 00.
    Packet &u16(int value) { return u8({value >> 8, value & 0xFF}); }
    Packet &u32(std::uint32_t value)
    {
        return u16(static_cast<int>(value >> 16)).u16(static_cast<int>(value & 0xFFFF));
    }
    // Writes each label behind its length byte but no closing zero, so that a pointer can follow
    // and finish the name. Lengths are not checked; a label must stay below 64 bytes, because
    // larger values in that byte mean something else.
    Packet &labels(std::initializer_list<std::string> labels)
    {
        for (const auto &label : labels) {
            bytes.push_back(static_cast<std::uint8_t>(label.size()));
            bytes.insert(bytes.end(), label.begin(), label.end());
        }
        return *this;
    }
    Packet &name(std::initializer_list<std::string> parts) { return labels(parts).u8({0}); }
    // The two top bits mark a pointer and the other 14 hold the offset: offset 47 becomes C0 2F.
    Packet &pointer(int offset) { return u8({0xC0 | (offset >> 8), offset & 0xFF}); }
    // The id is 0. The four counts are written as given and not compared with what follows, which
    // is what lets the malformed rows lie about them.
    Packet &header(int flags, int qd, int an, int ns, int ar)
    {
        return u16(0).u16(flags).u16(qd).u16(an).u16(ns).u16(ar);
    }
    // Type, class, ttl and rdlength after an owner name written by the caller.
    Packet &fixed(int type, int rclass, std::uint32_t ttl, int rdlength)
    {
        // These are ten bytes. `rdlength` is the caller's claim and is not measured, so it has to
        // match the data written next unless the mismatch is the point.
        return u16(type).u16(rclass).u32(ttl).u16(rdlength);
    }
    std::size_t size() const { return bytes.size(); }
};

std::optional<Message> parse(const Bytes &bytes)
{
    return parseMessage(bytes.data(), bytes.size());
}

Name name(std::initializer_list<std::string> labels)
{
    return Name{std::vector<std::string>(labels)};
}

// A response as a responder sends it: PTR answer, SRV/TXT/A additionals, names compressed.
Bytes typicalResponse()
{
    // The offsets run as follows: service name at 12, instance name at 47, host name at 73, end at
    // 127. The truncated rows of refusesMalformed_data cut this packet at fixed places, so a
    // change here moves what they hit.
    Packet p;
    p.header(0x8400, 0, 1, 0, 3);
    const int service = static_cast<int>(p.size()); // 12
    p.name({"_device_info", "_tcp", "local"});
    // Length 8: "lab-7" with its length byte is 6 bytes, and the pointer 2.
    p.fixed(TypePtr, ClassIn, 4500, 8);
    const int instance = static_cast<int>(p.size());
    p.labels({"lab-7"}).pointer(service);
    // 0x8001 is class IN with the top bit set, the cache-flush flag. The length is 6 bytes for
    // priority, weight and port plus 8 for the target.
    p.pointer(instance).fixed(TypeSrv, 0x8001, 120, 6 + 8);
    p.u16(0).u16(0).u16(1883);
    const int host = static_cast<int>(p.size());
    // "_device_info" takes 13 bytes with its length byte and "_tcp" takes 5, so "local" starts 18
    // bytes into the service name.
    p.labels({"lab-7"}).pointer(service + 18); // "local" of the service name
    p.pointer(instance).fixed(TypeTxt, 0x8001, 4500, 18);
    // 16 characters and a length byte make 17, and the empty string adds its zero length byte: 18.
    p.labels({"tolvex.corvane=1"}).u8({0});
    p.pointer(host).fixed(TypeA, 0x8001, 120, 4).u8({10, 0, 0, 7});
    return p.bytes;
}

} // namespace

class TestDnsCodec : public QObject
{
    Q_OBJECT
private slots:
    void readsTypicalResponse()
    {
        const auto message = parse(typicalResponse());
        QVERIFY(message);
        QVERIFY(message->isResponse());
        QCOMPARE(message->answers.size(), 1u);
        QCOMPARE(message->additionals.size(), 3u);

        const Record &ptr = message->answers[0];
        QCOMPARE(ptr.name.text(), std::string("_device_info._tcp.local"));
        QCOMPARE(ptr.type, TypePtr);
        QCOMPARE(ptr.rclass, ClassIn);
        QVERIFY(!ptr.cacheFlush);
        QCOMPARE(ptr.ttl, 4500u);
        QCOMPARE(ptr.target.text(), std::string("lab-7._device_info._tcp.local"));

        const Record &srv = message->additionals[0];
        QCOMPARE(srv.name.text(), std::string("lab-7._device_info._tcp.local"));
        QCOMPARE(srv.rclass, ClassIn); // the cache-flush bit is not part of the class
        QVERIFY(srv.cacheFlush);
        QCOMPARE(srv.port, 1883);
        QCOMPARE(srv.target.text(), std::string("lab-7.local"));

        const Record &txt = message->additionals[1];
        // The empty string at the end is kept by the parser; dropping it is left to txtText in the
        // discovery code.
        QCOMPARE(txt.texts, std::vector<std::string>({"tolvex.corvane=1", ""}));

        const Record &a = message->additionals[2];
        QCOMPARE(a.name.text(), std::string("lab-7.local"));
        QCOMPARE(a.ipv4, (std::array<std::uint8_t, 4>{10, 0, 0, 7}));
    }

    void readsChainedPointersAndUnknownTypes()
    {
        Packet p;
        p.header(0x8400, 1, 2, 0, 0);
        p.name({"b", "local"});                    // at 12
        p.u16(TypePtr).u16(ClassIn | ClassTopBit); // a QU question
        // This name starts at offset 25, after the 9-byte name and the 4 bytes of type and class.
        const int a = static_cast<int>(p.size());
        p.labels({"a"}).pointer(12); // a.b.local
        p.fixed(TypeAaaa, ClassIn, 10, 16);
        for (int i = 0; i < 16; ++i)
            p.u8({i});
        // A PTR whose target points at a name that itself ends in a pointer.
        p.pointer(12).fixed(TypePtr, ClassIn, 10, 4).labels({"x"}).pointer(a);
        p.u8({0, 0, 0}); // bytes after the last record are ignored

        const auto message = parse(p.bytes);
        QVERIFY(message);
        QCOMPARE(message->questions[0].name.text(), std::string("b.local"));
        QVERIFY(message->questions[0].unicastResponse);
        QCOMPARE(message->questions[0].qclass, ClassIn);
        QCOMPARE(message->answers[0].name.text(), std::string("a.b.local"));
        // For a type without a decoder of its own, the record data is handed over as raw bytes.
        QCOMPARE(message->answers[0].data.size(), 16u);
        // Takes two jumps: "x" points to 25, where "a" points on to 12, where "b.local" ends the
        // name.
        QCOMPARE(message->answers[1].target.text(), std::string("x.a.b.local"));
    }

    void refusesMalformed_data()
    {
        QTest::addColumn<Bytes>("packet");

        QTest::newRow("empty") << Bytes{};
        // Six bytes, half a header.
        QTest::newRow("short header") << Packet().u16(0).u16(0x8400).u16(0).bytes;
        {
            Bytes bytes = typicalResponse();
            // The cuts fall inside the service name (13 and 30), the PTR's fixed fields (45), the
            // SRV's fixed fields (60), the SRV target's pointer (80) and the TXT data (100).
            // Cutting one byte leaves the A record at the end with three of its four.
            for (std::size_t cut : {13u, 30u, 45u, 60u, 80u, 100u}) {
                if (cut < bytes.size()) {
                    const std::string label = "truncated at " + std::to_string(cut);
                    QTest::newRow(label.c_str()) << Bytes(bytes.begin(), bytes.begin() + cut);
                }
            }
            QTest::newRow("truncated by one") << Bytes(bytes.begin(), bytes.end() - 1);
        }
        QTest::newRow("question count beyond packet")
            << Packet().header(0x8400, 0xFFFF, 0, 0, 0).name({"a"}).u16(1).u16(1).bytes;
        QTest::newRow("answer count beyond packet")
            << Packet().header(0x8400, 0, 3, 0, 0).u8({0}).fixed(TypeA, 1, 1, 0).bytes;
        QTest::newRow("additional count beyond packet")
            << Packet().header(0x8400, 0, 0, 0, 0xFFFF).bytes;
        QTest::newRow("pointer to itself")
            << Packet().header(0x8400, 0, 1, 0, 0).pointer(12).fixed(TypeA, 1, 1, 4).u32(1).bytes;
        // Offset 20 lies in the record's TTL, where the byte is 0 and would read as an empty name.
        // The rest of the packet is well formed, so it is the forward direction alone that gets it
        // refused.
        QTest::newRow("pointer forward")
            << Packet().header(0x8400, 0, 1, 0, 0).pointer(20).fixed(TypeA, 1, 1, 4).u32(1).bytes;
        QTest::newRow("pointer loop of two") << Packet()
                                                    .header(0x8400, 0, 2, 0, 0)
                                                    .labels({"a"})
                                                    .pointer(20)
                                                    .fixed(TypeA, 1, 1, 4)
                                                    .u32(1) // at 12, then 20
                                                    .labels({"b"})
                                                    .pointer(12)
                                                    .fixed(TypeA, 1, 1, 4)
                                                    .u32(1)
                                                    .bytes;
        // The pointer lies behind itself, yet the label before it leads back to it.
        QTest::newRow("loop through a label run")
            << Packet().header(0x8400, 1, 0, 0, 0).labels({"z"}).pointer(12).u16(1).u16(1).bytes;
        QTest::newRow("truncated pointer") << Packet().header(0x8400, 0, 1, 0, 0).u8({0xC0}).bytes;
        // The top bits of 0x41 are 01, neither a plain label (00) nor a pointer (11).
        QTest::newRow("extended label type") << Packet()
                                                    .header(0x8400, 0, 1, 0, 0)
                                                    .u8({0x41, 'a', 0})
                                                    .fixed(TypeA, 1, 1, 4)
                                                    .u32(1)
                                                    .bytes;
        {
            Packet p;
            p.header(0x8400, 0, 1, 0, 0);
            // Five labels of 61 bytes and the closing zero make 306 bytes, while four would make
            // 245 and still fit.
            for (int i = 0; i < 5; ++i)
                p.labels({std::string(60, 'x')});
            QTest::newRow("name over 255 bytes") << p.u8({0}).fixed(TypeA, 1, 1, 4).u32(1).bytes;
        }
        {
            // A long name assembled from pointers must stay within 255 bytes too.
            Packet p;
            p.header(0x8400, 0, 5, 0, 0);
            int previous = -1;
            // Each name is one new label plus a pointer to the name before it, so no record is
            // long by itself. The names grow to 62, 123, 184, 245 and finally 306 bytes, so it is
            // the fifth that breaks the limit.
            for (int i = 0; i < 5; ++i) {
                const int here = static_cast<int>(p.size());
                p.labels({std::string(60, static_cast<char>('a' + i))});
                if (previous < 0)
                    p.u8({0});
                else
                    p.pointer(previous);
                p.fixed(TypeA, 1, 1, 4).u32(1);
                previous = here;
            }
            QTest::newRow("name over 255 bytes through pointers") << p.bytes;
        }
        QTest::newRow("rdlength beyond packet")
            << Packet().header(0x8400, 0, 1, 0, 0).name({"a"}).fixed(TypeA, 1, 1, 40).u32(1).bytes;
        // The length agrees with the data and the packet is complete; what is wrong is that an
        // IPv4 address needs four bytes.
        QTest::newRow("A with 3 bytes") << Packet()
                                               .header(0x8400, 0, 1, 0, 0)
                                               .name({"a"})
                                               .fixed(TypeA, 1, 1, 3)
                                               .u8({1, 2, 3})
                                               .bytes;
        // The data is said to be 8 bytes, which leaves 2 for a target that takes 6. The missing
        // bytes do exist in the packet, so the target has to be checked against the end of the
        // record data, not of the packet.
        QTest::newRow("SRV target past rdata") << Packet()
                                                      .header(0x8400, 0, 1, 0, 0)
                                                      .name({"a"})
                                                      .fixed(TypeSrv, 1, 1, 8)
                                                      .u16(0)
                                                      .u16(0)
                                                      .u16(1)
                                                      .labels({"host"})
                                                      .u8({0})
                                                      .bytes;
        QTest::newRow("SRV without target") << Packet()
                                                   .header(0x8400, 0, 1, 0, 0)
                                                   .name({"a"})
                                                   .fixed(TypeSrv, 1, 1, 4)
                                                   .u16(0)
                                                   .u16(0)
                                                   .bytes;
        // As with the SRV target, the string's 5 bytes are in the packet but run past the 3 that
        // belong to the record.
        QTest::newRow("TXT string past rdata") << Packet()
                                                      .header(0x8400, 0, 1, 0, 0)
                                                      .name({"a"})
                                                      .fixed(TypeTxt, 1, 1, 3)
                                                      .u8({5, 'a', 'b', 'c', 'd', 'e'})
                                                      .bytes;
        // The name "b" takes 3 of the 4 bytes; a PTR's data must end exactly where its name does.
        QTest::newRow("PTR with bytes after its name") << Packet()
                                                              .header(0x8400, 0, 1, 0, 0)
                                                              .name({"a"})
                                                              .fixed(TypePtr, 1, 1, 4)
                                                              .name({"b"})
                                                              .u8({0})
                                                              .bytes;
    }
    void refusesMalformed()
    {
        QFETCH(Bytes, packet);
        QVERIFY(!parse(packet));
    }

    void buildsQmQuestion()
    {
        const Bytes query = buildQuery(Name::fromText("_device_info._tcp.local"), TypePtr);
        // The comparison covers every byte, so the id must be 0, no flags may be set and nothing
        // may follow the question.
        const Bytes expected = Packet()
                                   .header(0, 1, 0, 0, 0)
                                   .name({"_device_info", "_tcp", "local"})
                                   .u16(TypePtr)
                                   .u16(ClassIn)
                                   .bytes;
        QCOMPARE(query, expected);
        const auto parsed = parse(query);
        QVERIFY(parsed && !parsed->isResponse());
        QVERIFY(!parsed->questions[0].unicastResponse);

        const Bytes qu = buildQuery(name({"a"}), TypeA, true);
        // A query ends with the class, so the second byte from the end is its high byte. 0x80
        // there is the bit that asks for a unicast answer.
        QCOMPARE(int(qu[qu.size() - 2]), 0x80);
    }

    // What the simulator sends: every record comes back as it went out.
    void responsesReadBack()
    {
        Record ptr;
        ptr.name = Name::fromText("_device_info._tcp.local");
        ptr.type = TypePtr;
        ptr.rclass = ClassIn;
        ptr.ttl = 120;
        ptr.target = Name::fromText("Corvane Simulator._device_info._tcp.local");
        // The records are built from one another: srv takes class and TTL from ptr, and its name
        // from ptr's target, which is copied before srv gets a target of its own. txt then keeps
        // srv's name and cache-flush flag.
        Record srv = ptr;
        srv.name = ptr.target;
        srv.type = TypeSrv;
        srv.cacheFlush = true;
        srv.port = 1883;
        srv.weight = 2;
        srv.target = Name::fromText("sim.local");
        Record txt = srv;
        txt.type = TypeTxt;
        // Clears what was copied from the SRV and has no place in a TXT record.
        txt.target = {};
        txt.port = txt.weight = 0;
        txt.texts = {"tolvex.corvane", "v=1"};
        Record a;
        a.name = srv.target;
        a.type = TypeA;
        a.rclass = ClassIn;
        a.ttl = 120;
        a.ipv4 = {127, 0, 0, 1};

        const Bytes wire = buildResponse({ptr}, {srv, txt, a});
        const auto parsed = parse(wire);
        QVERIFY(parsed && parsed->isResponse());
        QCOMPARE(parsed->answers.size(), std::size_t(1));
        QCOMPARE(parsed->additionals.size(), std::size_t(3));
        QVERIFY(parsed->answers[0].sameRecord(ptr));
        QVERIFY(parsed->additionals[0].sameRecord(srv));
        QVERIFY(parsed->additionals[0].cacheFlush);
        QCOMPARE(parsed->additionals[0].port, std::uint16_t(1883));
        QCOMPARE(parsed->additionals[1].texts, txt.texts);
        QCOMPARE(parsed->additionals[2].ipv4, a.ipv4);
        QCOMPARE(parsed->answers[0].ttl, std::uint32_t(120));

        Record tooLong = txt;
        // A TXT string has a single length byte, so 255 is the most it can hold. One string of 256
        // makes the whole response come back empty.
        tooLong.texts = {std::string(256, 'x')};
        QVERIFY(buildResponse({tooLong}).empty());
    }

    void refusesNamesItCannotEncode_data()
    {
        QTest::addColumn<int>("labelLength");
        QTest::addColumn<int>("labelCount");
        QTest::newRow("empty label") << 0 << 1;
        QTest::newRow("label of 64") << 64 << 1;
        // Five labels of 51 bytes with their length bytes, plus the closing zero, make 256: one
        // more than a name may have, although each label is fine.
        QTest::newRow("name of 256") << 50 << 5;
    }
    void refusesNamesItCannotEncode()
    {
        QFETCH(int, labelLength);
        QFETCH(int, labelCount);
        Name n;
        n.labels.assign(labelCount, std::string(labelLength, 'x'));
        QVERIFY(buildQuery(n, TypeA).empty());
        // The longest label that fits in the length byte's six bits is still accepted, so the
        // refusals above come from the limits and not from long labels as such.
        n.labels.assign(1, std::string(63, 'x'));
        QVERIFY(!buildQuery(n, TypeA).empty());
    }

    void comparesNamesIgnoringAsciiCase()
    {
        // The closing dot is dropped when the text is read, so it makes no difference here and
        // does not come back from text().
        QVERIFY(Name::fromText("Lab-7.LOCAL").sameAs(Name::fromText("lab-7.local.")));
        QVERIFY(!Name::fromText("lab-7.local").sameAs(Name::fromText("lab-8.local")));
        // Names with a different number of labels differ, even when one ends with the whole of the
        // other.
        QVERIFY(!Name::fromText("a.local").sameAs(Name::fromText("local")));
        QCOMPARE(Name::fromText("lab-7.local.").text(), std::string("lab-7.local"));
    }
};

QTEST_GUILESS_MAIN(TestDnsCodec)
#include "test_dns_codec.moc"
