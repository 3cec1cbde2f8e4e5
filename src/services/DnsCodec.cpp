/*
 * Decodes DNS packets into messages and encodes queries and responses. Parsing runs front to back
 * through one Reader: header counts first, then questions, then the three record sections, each
 * read starting where the previous one ended, and the first failure drops the whole message.
 * Encoding appends big-endian fields to a byte vector and gives an empty vector when something
 * does not fit. Both directions apply the same label and name length limits, but compressed names
 * are only read, never written.
 */
#include "services/DnsCodec.h"

#include <algorithm>

namespace corvane::dns {

namespace {

constexpr std::size_t HeaderSize = 12;
// 1 + 2 + 2 bytes; with the record minimum below it lets parseMessage test the header's counts
// against the packet size.
constexpr std::size_t MinQuestionSize = 5; // root name, type, class
constexpr std::size_t MinRecordSize = 11;  // root name, type, class, ttl, rdlength
// Backward-only pointers already end every chain; this only bounds the work.
constexpr int MaxPointerHops = 128;

char lowerAscii(char c)
{
    // Only A to Z change. Labels are raw bytes, so UTF-8 bytes above 0x7F must compare exactly,
    // whatever the locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameLabel(const std::string &a, const std::string &b)
{
    // The size test must come first: this form of std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// A bounds-checked reader over the whole packet.
class Reader
{
public:
    Reader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t size() const { return m_size; }
    std::size_t pos() const { return m_pos; }
    // Relies on m_pos never passing m_size, or the subtraction would wrap. The read methods check
    // before they advance; seek does not check, so its callers must pass a position within the
    // packet.
    std::size_t remaining() const { return m_size - m_pos; }
    void seek(std::size_t pos) { m_pos = pos; }

    bool u8(std::uint8_t &out)
    {
        if (remaining() < 1)
            return false;
        out = m_data[m_pos++];
        return true;
    }
    bool u16(std::uint16_t &out)
    {
        if (remaining() < 2)
            return false;
        out = static_cast<std::uint16_t>(m_data[m_pos] << 8 | m_data[m_pos + 1]);
        m_pos += 2;
        return true;
    }
    bool u32(std::uint32_t &out)
    {
        if (remaining() < 4)
            return false;
        // Each byte is widened before the shift, because a byte promoted to int could overflow
        // when shifted by 24.
        out = static_cast<std::uint32_t>(m_data[m_pos]) << 24 |
              static_cast<std::uint32_t>(m_data[m_pos + 1]) << 16 |
              static_cast<std::uint32_t>(m_data[m_pos + 2]) << 8 |
              static_cast<std::uint32_t>(m_data[m_pos + 3]);
        m_pos += 4;
        return true;
    }
    bool bytes(std::size_t count, std::string &out)
    {
        if (remaining() < count)
            return false;
        out.assign(reinterpret_cast<const char *>(m_data + m_pos), count);
        m_pos += count;
        return true;
    }
    // Unchecked; callers establish the range first, as readRecord does by testing remaining()
    // against the rdata length.
    const std::uint8_t *at(std::size_t pos) const { return m_data + pos; }

    // Reads a possibly compressed name at the current position and leaves the
    // position after its in-place part. A pointer must point before the start of
    // the run of labels that contains it, so every jump goes strictly backward.
    bool name(Name &out)
    {
        out.labels.clear();
        // Counts labels from every run the name passes through, so compression cannot carry a name
        // past MaxNameLength.
        std::size_t wireLength = 1; // the root label
        std::size_t cursor = m_pos;
        std::size_t runStart = m_pos;
        std::size_t resume = 0;
        bool jumped = false;
        int hops = 0;
        for (;;) {
            if (cursor >= m_size)
                return false;
            const std::uint8_t length = m_data[cursor];
            if ((length & 0xC0) == 0xC0) {
                if (cursor + 1 >= m_size)
                    return false;
                // The low 14 bits are an offset from the start of the packet: C0 0C gives 12, the
                // first byte after the header.
                const std::size_t target =
                    static_cast<std::size_t>(length & 0x3F) << 8 | m_data[cursor + 1];
                // Comparing with the start of the run, not with the cursor, also refuses a pointer
                // back into the labels just read, which would repeat them.
                if (target >= runStart || ++hops > MaxPointerHops)
                    return false;
                // Only the first jump fixes where reading goes on: a pointer at offset 40 resumes
                // at 42, however many more jumps follow.
                if (!jumped) {
                    resume = cursor + 2;
                    jumped = true;
                }
                cursor = target;
                runStart = target;
                continue;
            }
            if ((length & 0xC0) != 0) // 0x40 and 0x80 label types are obsolete
                return false;
            if (length == 0) {
                m_pos = jumped ? resume : cursor + 1;
                return true;
            }
            // The two top bits are clear here, so length is at most 63 and needs no separate label
            // check.
            wireLength += 1 + length;
            if (wireLength > MaxNameLength || cursor + 1 + length > m_size)
                return false;
            out.labels.emplace_back(reinterpret_cast<const char *>(m_data + cursor + 1), length);
            cursor += 1 + length;
        }
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

bool readQuestion(Reader &reader, Question &out)
{
    std::uint16_t qclass = 0;
    if (!reader.name(out.name) || !reader.u16(out.type) || !reader.u16(qclass))
        return false;
    // A class field of 0x8001 becomes class 1 with unicastResponse set.
    out.qclass = qclass & ~ClassTopBit;
    out.unicastResponse = (qclass & ClassTopBit) != 0;
    return true;
}

bool readRdata(Reader &reader, std::size_t end, Record &out)
{
    switch (out.type) {
    case TypeA:
        // An address record must hold exactly four bytes; shorter or longer rdata is malformed.
        if (end - reader.pos() != 4)
            return false;
        std::copy_n(reader.at(reader.pos()), 4, out.ipv4.begin());
        reader.seek(end);
        return true;
    case TypePtr:
        // The name must end exactly at the end of the rdata, so leftover bytes reject the record
        // too.
        return reader.name(out.target) && reader.pos() == end;
    case TypeSrv:
        return reader.u16(out.priority) && reader.u16(out.weight) && reader.u16(out.port) &&
               reader.pos() <= end && reader.name(out.target) && reader.pos() == end;
    case TypeTxt:
        // Each string is a length byte and its text. Empty rdata skips the loop and is accepted
        // with no texts.
        while (reader.pos() < end) {
            std::uint8_t length = 0;
            std::string text;
            if (!reader.u8(length) || reader.pos() + length > end || !reader.bytes(length, text))
                return false;
            out.texts.push_back(std::move(text));
        }
        return true;
    default:
        // Other types, TypeAaaa among them, are not decoded; readRecord has already kept their raw
        // bytes.
        reader.seek(end);
        return true;
    }
}

bool readRecord(Reader &reader, Record &out)
{
    std::uint16_t rclass = 0;
    std::uint16_t length = 0;
    // The last test proves that the rdata lies inside the packet, which the pointer arithmetic
    // below depends on.
    if (!reader.name(out.name) || !reader.u16(out.type) || !reader.u16(rclass) ||
        !reader.u32(out.ttl) || !reader.u16(length) || reader.remaining() < length)
        return false;
    out.rclass = rclass & ~ClassTopBit;
    out.cacheFlush = (rclass & ClassTopBit) != 0;
    const std::size_t start = reader.pos();
    const std::size_t end = start + length;
    out.data.assign(reader.at(start), reader.at(end));
    // A name in rdata may point anywhere before itself, but must end inside the rdata.
    Reader bounded(reader.at(0), end);
    bounded.seek(start);
    if (!readRdata(bounded, end, out))
        return false;
    // The bounded reader moved only its own position, so the outer one must be taken past the
    // rdata here.
    reader.seek(end);
    return true;
}

bool readRecords(Reader &reader, std::uint16_t count, std::vector<Record> &out)
{
    // Allocates for the whole count at once; parseMessage has checked beforehand that the packet
    // is large enough for it.
    out.resize(count);
    for (auto &record : out) {
        if (!readRecord(reader, record))
            return false;
    }
    return true;
}

void putU16(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    // High byte first, as DNS requires: 300 is written as 01 2C.
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void putU32(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    putU16(out, static_cast<std::uint16_t>(value >> 16));
    putU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Uncompressed; false when a label is empty or too long, or the name too long.
bool putName(std::vector<std::uint8_t> &out, const Name &name)
{
    std::size_t wireLength = 1;
    for (const auto &label : name.labels) {
        wireLength += 1 + label.size();
        // A label with size 0 would read as the end of the name, and one over 63 would set the
        // bits that mark a pointer. On failure, earlier labels stay in the buffer, so callers must
        // discard it.
        if (label.empty() || label.size() > MaxLabelLength || wireLength > MaxNameLength)
            return false;
        out.push_back(static_cast<std::uint8_t>(label.size()));
        out.insert(out.end(), label.begin(), label.end());
    }
    out.push_back(0);
    return true;
}

bool putRecord(std::vector<std::uint8_t> &out, const Record &record)
{
    if (!putName(out, record.name))
        return false;
    putU16(out, record.type);
    putU16(out, record.cacheFlush ? (record.rclass | ClassTopBit) : record.rclass);
    putU32(out, record.ttl);
    // Rdata is built apart because its length has to be written before it.
    std::vector<std::uint8_t> rdata;
    switch (record.type) {
    case TypePtr:
        if (!putName(rdata, record.target))
            return false;
        break;
    case TypeSrv:
        putU16(rdata, record.priority);
        putU16(rdata, record.weight);
        putU16(rdata, record.port);
        if (!putName(rdata, record.target))
            return false;
        break;
    case TypeTxt:
        for (const auto &text : record.texts) {
            // The length prefix is a single byte, so 255 is the longest text that fits.
            if (text.size() > 255)
                return false;
            rdata.push_back(static_cast<std::uint8_t>(text.size()));
            rdata.insert(rdata.end(), text.begin(), text.end());
        }
        if (record.texts.empty())
            rdata.push_back(0); // a TXT record holds at least one (empty) string
        break;
    case TypeA:
        rdata.assign(record.ipv4.begin(), record.ipv4.end());
        break;
    default:
        rdata = record.data;
    }
    if (rdata.size() > 0xFFFF)
        return false;
    putU16(out, static_cast<std::uint16_t>(rdata.size()));
    out.insert(out.end(), rdata.begin(), rdata.end());
    return true;
}

} // namespace

std::string Name::text() const
{
    std::string out;
    for (const auto &label : labels) {
        // Dots inside a label are not escaped, so fromText can split such a name into more labels
        // than it had.
        if (!out.empty())
            out += '.';
        out += label;
    }
    return out;
}

Name Name::fromText(const std::string &text)
{
    Name name;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further dot, find returns npos and min turns it into the end of the text. For
        // "a.local." the pieces are "a", "local" and an empty one, which is dropped.
        const std::size_t dot = std::min(text.find('.', start), text.size());
        if (dot > start)
            name.labels.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    return name;
}

bool Name::sameAs(const Name &other) const
{
    return labels.size() == other.labels.size() &&
           std::equal(labels.begin(), labels.end(), other.labels.begin(), sameLabel);
}

bool Record::sameRecord(const Record &other) const
{
    // Compressed rdata names differ in bytes between packets; compare decoded targets.
    if (type != other.type || rclass != other.rclass || !name.sameAs(other.name))
        return false;
    // TTL and cacheFlush are left out, so a goodbye with TTL 0 still matches the cached record it
    // withdraws.
    switch (type) {
    case TypePtr:
        return target.sameAs(other.target);
    case TypeSrv:
        return priority == other.priority && weight == other.weight && port == other.port &&
               target.sameAs(other.target);
    default:
        // Compares the raw rdata, so TXT strings must match byte for byte, case included.
        return data == other.data;
    }
}

std::optional<Message> parseMessage(const std::uint8_t *data, std::size_t size)
{
    Reader reader(data, size);
    Message message;
    std::uint16_t counts[4] = {};
    if (!reader.u16(message.id) || !reader.u16(message.flags))
        return std::nullopt;
    for (auto &count : counts) {
        if (!reader.u16(count))
            return std::nullopt;
    }
    // Refuse counts the packet cannot possibly hold before allocating for them.
    const std::size_t least = counts[0] * MinQuestionSize +
                              (std::size_t{counts[1]} + counts[2] + counts[3]) * MinRecordSize;
    // One question and two answers need at least 5 + 22 = 27 bytes after the header. The header
    // has been read by now, so size is at least 12 and the subtraction cannot wrap.
    if (least > size - HeaderSize)
        return std::nullopt;

    message.questions.resize(counts[0]);
    for (auto &question : message.questions) {
        if (!readQuestion(reader, question))
            return std::nullopt;
    }
    if (!readRecords(reader, counts[1], message.answers) ||
        !readRecords(reader, counts[2], message.authorities) ||
        !readRecords(reader, counts[3], message.additionals))
        return std::nullopt;
    return message;
}

std::vector<std::uint8_t> buildQuery(const Name &name, std::uint16_t type, bool unicastResponse)
{
    // For "_http._tcp.local" the result is 34 bytes: 12 of header, 18 of name, and 4 of type and
    // class.
    std::vector<std::uint8_t> out(HeaderSize, 0);
    out[5] = 1; // one question; id 0 and no flags, as mDNS queries carry
    std::size_t wireLength = 1;
    for (const auto &label : name.labels) {
        wireLength += 1 + label.size();
        if (label.empty() || label.size() > MaxLabelLength || wireLength > MaxNameLength)
            return {};
        out.push_back(static_cast<std::uint8_t>(label.size()));
        out.insert(out.end(), label.begin(), label.end());
    }
    out.push_back(0);
    putU16(out, type);
    putU16(out, unicastResponse ? (ClassIn | ClassTopBit) : ClassIn);
    return out;
}

std::vector<std::uint8_t> buildResponse(const std::vector<Record> &answers,
                                        const std::vector<Record> &additionals)
{
    // The header holds each count in 16 bits, so a larger section would be announced with a
    // truncated count.
    if (answers.size() > 0xFFFF || additionals.size() > 0xFFFF)
        return {};
    std::vector<std::uint8_t> out;
    putU16(out, 0);      // id 0, as mDNS responses carry
    putU16(out, 0x8400); // response, authoritative
    putU16(out, 0);
    putU16(out, static_cast<std::uint16_t>(answers.size()));
    putU16(out, 0);
    putU16(out, static_cast<std::uint16_t>(additionals.size()));
    for (const auto *section : {&answers, &additionals}) {
        for (const auto &record : *section) {
            // One record that cannot be encoded discards the response, since the counts already
            // written would no longer match.
            if (!putRecord(out, record))
                return {};
        }
    }
    return out;
}

} // namespace corvane::dns
