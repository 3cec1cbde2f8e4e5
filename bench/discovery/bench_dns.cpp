// Parsing the responses a discovery pass receives: a real responder's answers
// from the fuzz seed corpus, and a full packet of records.
#include "services/DnsCodec.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace corvane::dns;

namespace {

std::vector<std::vector<std::uint8_t>> seedPackets()
{
    std::vector<std::vector<std::uint8_t>> packets;
    for (const auto &file :
         std::filesystem::directory_iterator(CORVANE_SOURCE_DIR "/fuzz/dns/corpus")) {
        // Binary mode keeps the packet bytes unchanged; each file becomes one packet.
        std::ifstream in(file.path(), std::ios::binary);
        packets.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return packets;
}

// One PTR answer per instance with SRV, TXT and A additionals, names compressed.
std::vector<std::uint8_t> manyInstances(int count)
{
    // Flags 0x8400 mark an authoritative response; the answer count in bytes 6 and 7 stays zero
    // until the records are written.
    std::vector<std::uint8_t> out = {0, 0, 0x84, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto u16 = [&out](int v) {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    };
    auto label = [&out](const std::string &text) {
        out.push_back(static_cast<std::uint8_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    };
    // The first record's name starts right after the 12-byte header, so later records point back
    // to it as 0xC00C.
    const int service = 12;
    for (int i = 0; i < count; ++i) {
        const std::string name = "device-" + std::to_string(i);
        if (i == 0) {
            label("_device_info"), label("_tcp"), label("local"), out.push_back(0);
        } else {
            u16(0xC000 | service);
        }
        // The data length covers the label's length byte, the name and a two-byte pointer:
        // device-0 gives 8 + 3 = 11.
        u16(TypePtr), u16(1), u16(0), u16(4500), u16(static_cast<int>(name.size()) + 3);
        // Taken after the length field, so it is the offset of the label that the TXT and A
        // records point to. A pointer has 14 bits for it, so it must stay below 16384.
        const int instance = static_cast<int>(out.size());
        label(name), u16(0xC000 | service);
        // The 17 is the 16 characters of the text below plus its length byte, so both change
        // together.
        u16(0xC000 | instance), u16(TypeTxt), u16(0x8001), u16(0), u16(4500), u16(17);
        label("tolvex.corvane=1");
        u16(0xC000 | instance), u16(TypeA), u16(0x8001), u16(0), u16(120), u16(4);
        out.insert(out.end(),
                   {10, 0, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)});
    }
    // Three records per instance: 100 instances make 300, stored as 1 in byte 6 and 44 in byte 7.
    out[7] = static_cast<std::uint8_t>(count * 3); // all as answers
    out[6] = static_cast<std::uint8_t>((count * 3) >> 8);
    return out;
}

void BM_ParseResponderPackets(benchmark::State &state)
{
    // Read before the timed loop; one iteration parses the whole corpus.
    const auto packets = seedPackets();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto &packet : packets) {
            benchmark::DoNotOptimize(parseMessage(packet.data(), packet.size()));
            bytes += packet.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ParseResponderPackets);

void BM_ParseManyInstances(benchmark::State &state)
{
    const auto packet = manyInstances(static_cast<int>(state.range(0)));
    // Checked once before timing, so a rejected packet is not measured as a fast parse.
    if (!parseMessage(packet.data(), packet.size())) {
        state.SkipWithError("packet does not parse");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(parseMessage(packet.data(), packet.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packet.size()));
}
BENCHMARK(BM_ParseManyInstances)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
