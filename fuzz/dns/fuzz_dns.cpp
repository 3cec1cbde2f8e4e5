// Raw packets into the parser: it must accept or refuse every input without
// reading out of bounds or looping, and what it accepts must hold together.
#include "services/DnsCodec.h"

#include <cstdlib>

using namespace corvane::dns;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkName(const Name &name)
{
    std::size_t wire = 1;
    for (const auto &label : name.labels) {
        check(!label.empty() && label.size() <= MaxLabelLength);
        wire += 1 + label.size();
    }
    check(wire <= MaxNameLength);
    // Every parsed name encodes again and reads back the same.
    const auto query = buildQuery(name, TypePtr);
    check(!query.empty());
    const auto again = parseMessage(query.data(), query.size());
    check(again && again->questions.size() == 1 && again->questions[0].name == name);
}

void checkRecords(const std::vector<Record> &records)
{
    for (const auto &record : records) {
        checkName(record.name);
        check(record.rclass < ClassTopBit);
        if (record.type == TypePtr || record.type == TypeSrv)
            checkName(record.target);
        check(record.sameRecord(record));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto message = parseMessage(data, size);
    if (!message)
        return 0;
    check(size >= 12);
    // A record takes at least 11 bytes and a question 5: the counts fit the packet.
    check(message->questions.size() * 5 + (message->answers.size() + message->authorities.size() +
                                           message->additionals.size()) *
                                              11 <=
          size - 12);
    for (const auto &question : message->questions)
        checkName(question.name);
    checkRecords(message->answers);
    checkRecords(message->authorities);
    checkRecords(message->additionals);
    return 0;
}
