#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// DNS messages as multicast DNS uses them: questions out, records in. Plain C++
// so the parser can be fuzzed on its own.
namespace corvane::dns {

enum Type : std::uint16_t {
    TypeA = 1,
    TypePtr = 12,
    TypeTxt = 16,
    TypeAaaa = 28,
    TypeSrv = 33,
};

constexpr std::uint16_t ClassIn = 1;
// mDNS borrows the top bit of a record's class for "cache flush" and of a
// question's class for "unicast response"; neither is part of the class.
constexpr std::uint16_t ClassTopBit = 0x8000;

constexpr std::size_t MaxLabelLength = 63;
constexpr std::size_t MaxNameLength = 255; // on the wire, length bytes and root included

// A domain name as its labels, without the root label. Labels are raw bytes.
struct Name
{
    std::vector<std::string> labels;

    // Labels joined with ".", no trailing dot.
    std::string text() const;
    // Splits at "."; empty labels (a trailing dot) are dropped.
    static Name fromText(const std::string &text);
    // DNS compares names ignoring ASCII case.
    bool sameAs(const Name &other) const;
    bool operator==(const Name &other) const = default;
};

struct Question
{
    Name name;
    std::uint16_t type = 0;
    std::uint16_t qclass = 0; // top bit masked off
    bool unicastResponse = false;
};

struct Record
{
    Name name;
    std::uint16_t type = 0;
    std::uint16_t rclass = 0; // top bit masked off
    bool cacheFlush = false;
    std::uint32_t ttl = 0;

    // Decoded data of the types discovery reads; other types keep only `data`.
    std::vector<std::uint8_t> data;     // rdata as sent (names inside may be compressed)
    Name target;                        // PTR, SRV
    std::uint16_t priority = 0;         // SRV
    std::uint16_t weight = 0;           // SRV
    std::uint16_t port = 0;             // SRV
    std::vector<std::string> texts;     // TXT character-strings, raw bytes
    std::array<std::uint8_t, 4> ipv4{}; // A

    // Same owner, type, class and data: a repeat of the same record.
    bool sameRecord(const Record &other) const;
};

struct Message
{
    std::uint16_t id = 0;
    std::uint16_t flags = 0;
    std::vector<Question> questions;
    std::vector<Record> answers;
    std::vector<Record> authorities;
    std::vector<Record> additionals;

    bool isResponse() const { return (flags & 0x8000) != 0; }
};

// Parses a whole message. Anything malformed rejects the message: truncation,
// counts the packet cannot hold, compression pointers that do not point before
// the name part that holds them, over-long labels or names, or rdata that does
// not fit its type. Bytes after the last record are ignored.
std::optional<Message> parseMessage(const std::uint8_t *data, std::size_t size);

// One query with a single question; empty when the name cannot be encoded.
std::vector<std::uint8_t> buildQuery(const Name &name, std::uint16_t type,
                                     bool unicastResponse = false);

// One response with `answers` and `additionals`, names uncompressed. Rdata is
// written from the decoded fields for PTR, SRV, TXT and A, from `data` for
// other types. Empty when a name or a text cannot be encoded.
std::vector<std::uint8_t> buildResponse(const std::vector<Record> &answers,
                                        const std::vector<Record> &additionals = {});

} // namespace corvane::dns
