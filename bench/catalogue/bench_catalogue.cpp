// Catalogue load and filter chain against generated catalogues of 200, 2,000 and
// 10,000 entries with real pictures (the shipped ones, cycled). The reference is
// the bare Base64 + gunzip of the same pictures: loading may cost at most 1.3 times that.
#include "BenchStats.h"
#include "models/ContainerModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Gzip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>

using namespace corvane;
using corvane::bench::median;
namespace json = boost::json;

namespace {

// The generator indexes these tables with literal moduli: 16 words, 8 sections, 3 subsections, 6
// licences and 3 architectures. A table that gets shorter needs its modulus changed too, or the
// index runs past its end.
const char *const kWords[] = {"alpha", "bravo",    "charlie", "delta",   "echo", "foxtrot",
                              "golf",  "hotel",    "india",   "juliett", "kilo", "lima",
                              "mike",  "november", "oscar",   "papa"};
const char *const kSections[] = {"Demos",      "Graphical",  "Runtimes", "Industrial",
                                 "Networking", "Monitoring", "Media",    "Tools"};
const char *const kSubsections[] = {"Basics", "Advanced", "Extras"};
const char *const kLicenses[] = {"MIT",          "Apache-2.0", "BSD-3-Clause",
                                 "GPL-2.0-only", "MPL-2.0",    "Proprietary"};
const char *const kArchs[] = {"arm64", "armhf", "amd64"};

// The PNG files of the shipped catalogue, gzip-compressed again per picture.
std::vector<std::string> shippedPictureTexts()
{
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/assets/data.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the shipped catalogue");
    // This overload throws on malformed JSON, and nothing here catches it: a broken catalogue ends
    // the run rather than giving a figure.
    const json::value doc = json::parse(file.readAll().toStdString());
    std::vector<std::string> out;
    for (const auto &member : doc.as_object()) {
        // Entries without a picture are passed over, so the list can be shorter than the
        // catalogue. At least one is needed, as generated() takes its index modulo the list's
        // size.
        if (const auto *p = member.value().as_object().if_contains("picture"))
            out.emplace_back(p->as_string());
    }
    return out;
}

struct Generated
{
    std::string text;                  // the catalogue document
    std::vector<std::string> pictures; // the picture texts, in entry order
};

// Builds a catalogue from the index alone, so equal arguments give equal content. The library may
// enter a benchmark several times while it settles the iteration count; the cache makes the
// document once. References handed out stay valid as the cache grows, because a std::map does not
// move its elements.
const Generated &generated(int count, bool withPictures = true)
{
    static std::map<std::pair<int, bool>, Generated> cache;
    auto it = cache.find({count, withPictures});
    if (it != cache.end())
        return it->second;
    static const std::vector<std::string> pictures = shippedPictureTexts();
    Generated g;
    json::object doc;
    for (int i = 0; i < count; ++i) {
        // Entry 37 becomes "foxtrot-charlie-37": 37 % 16 = 5 and 37 / 16 = 2. The word pairs
        // repeat after 256 entries; the number keeps the names unique, and BM_LoadCatalogue counts
        // on that.
        const std::string name =
            std::string(kWords[i % 16]) + "-" + kWords[(i / 16) % 16] + "-" + std::to_string(i);
        json::array arch;
        json::object records;
        for (int a = 0; a < 3; ++a) {
            // Leaves out at most one architecture: entry 0 has all three, entry 1 lacks amd64,
            // entry 2 armhf, entry 3 arm64. The list and the records are filled in the same step,
            // so they name the same architectures.
            if ((i + a) % 4 == 3)
                continue;
            arch.emplace_back(kArchs[a]);
            // The size is summed as int before it is widened; entry 9,999 reaches about 11
            // million, far within range.
            records[kArchs[a]] =
                json::object{{"public", (i + a) % 3 != 0},
                             {"size", std::int64_t(1000000 + i * 1000 + a)},
                             {"versions", json::array{"1.0", "1.1"}},
                             {"additionalterms", json::object{}},
                             {"sources", "https://sources.corvane.example/" + name}};
        }
        json::array section{json::object{{"name", kSections[i % 8]},
                                         {"icon", "star"},
                                         {"subsection", kSubsections[i % 3]},
                                         {"subicon", "lan"}}};
        // Every fifth entry lies in two sections. They differ, being three apart in a table of
        // eight: entry 5 is in "Monitoring" and, by 8 % 8 = 0, in "Demos".
        if (i % 5 == 0)
            section.push_back(json::object{{"name", kSections[(i + 3) % 8]}, {"icon", "build"}});
        const std::string &picture = pictures[std::size_t(i) % pictures.size()];
        g.pictures.push_back(picture);
        // The reference holds only until the next name is inserted, which may move the members of
        // `doc`; it is not used beyond this round.
        json::object &entry = doc[name].emplace_object();
        entry = json::object{
            {"arch", arch},
            {"summary", "A generated container for the benchmark"},
            {"description",
             "Line one of the description.\\\\nLine two, with an address http://<ip>:8080."},
            {"picture", picture},
            {"dependencies.mandatory", json::array{}},
            {"dependencies.recommended", json::array{}},
            {"categories", json::array{"bench", kWords[i % 16]}},
            {"conflicts", json::array{}},
            {"section", section},
            {"license", kLicenses[i % 6]},
            {"capabilities", json::array{"display"}},
            {"versions", json::array{"1.0", "1.1"}},
            {"arch.specific", records},
            {"created_at", "2024-05-01T10:00:00Z"},
        };
        if (!withPictures)
            entry.erase("picture");
    }
    // Keeps `pictures` in step with the text, which has none either.
    if (!withPictures)
        g.pictures.clear();
    g.text = json::serialize(doc);
    return cache.emplace(std::make_pair(count, withPictures), std::move(g)).first->second;
}

void BM_PictureReference(benchmark::State &state)
{
    const Generated &g = generated(int(state.range(0)));
    for (auto _ : state) {
        for (const std::string &text : g.pictures) {
            // fromRawData wraps the text without copying it, so no copy adds to the reference; `g`
            // lives in the cache and outlasts the wrapper.
            const auto bytes = QByteArray::fromBase64Encoding(
                QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                QByteArray::AbortOnBase64DecodingErrors);
            auto png = gunzip(*bytes, 16 * 1024 * 1024);
            benchmark::DoNotOptimize(png);
        }
    }
    // Counts the whole document, not just its pictures, so the throughput can be set beside that
    // of BM_LoadCatalogue at the same size.
    state.SetBytesProcessed(state.iterations() * qint64(g.text.size()));
}

// The same, keeping the decoded pictures as a load must (freeing them is not timed).
void BM_PictureReferenceKept(benchmark::State &state)
{
    const Generated &g = generated(int(state.range(0)));
    for (auto _ : state) {
        std::vector<QByteArray> kept;
        // One allocation up front, so growing the vector does not add to the decoding time.
        kept.reserve(g.pictures.size());
        for (const std::string &text : g.pictures) {
            const auto bytes = QByteArray::fromBase64Encoding(
                QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                QByteArray::AbortOnBase64DecodingErrors);
            kept.push_back(gunzip(*bytes, 16 * 1024 * 1024).value_or(QByteArray()));
        }
        state.PauseTiming();
        // Cleared while the clock stands; only the vector's own buffer is left to free once it
        // runs again.
        kept.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * qint64(g.text.size()));
}

// Only the JSON reader building its tree of the document.
void BM_JsonTreeOnly(benchmark::State &state)
{
    const Generated &g = generated(int(state.range(0)));
    for (auto _ : state) {
        // The tree takes its memory from here, so this must be declared before `doc` and outlive
        // it.
        json::monotonic_resource memory;
        json::value doc = json::parse(g.text, &memory);
        benchmark::DoNotOptimize(doc);
    }
}

// getAll's reading of the document plus getContainers' steps 2 to 7, as at start-up:
// a fresh store; taking the store down again is not timed.
void BM_LoadCatalogue(benchmark::State &state)
{
    const Generated &g = generated(int(state.range(0)));
    for (auto _ : state) {
        // Made inside the loop and timed, so every pass fills an empty store.
        auto store = std::make_unique<ContainerProvider>();
        QString error;
        auto entries = ContainerService::parseCatalogue(g.text, &error);
        // The names are unique, so each generated entry must come back. A reading that failed or
        // lost entries would otherwise pass for a fast load.
        if (!error.isEmpty() || entries.size() != std::size_t(state.range(0)))
            state.SkipWithError("the generated catalogue did not read");
        store->catalogue().setCatalogue(std::move(entries));
        state.PauseTiming();
        // Without this the store would be destroyed at the end of the round, with the clock
        // running.
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * qint64(g.text.size()));
}

// A later load (a fresh home screen after an installation): the old catalogue goes.
void BM_ReloadCatalogue(benchmark::State &state)
{
    const Generated &g = generated(int(state.range(0)));
    // One store for all passes: the first fills it, each later one replaces a catalogue of the
    // same size, and letting go of the old one is part of the time.
    ContainerProvider store;
    for (auto _ : state) {
        QString error;
        store.catalogue().setCatalogue(ContainerService::parseCatalogue(g.text, &error));
    }
}

// One key typed or deleted in the search field: the whole chain and the list model update.
void BM_FilterChain(benchmark::State &state)
{
    const Generated &g = generated(int(state.range(0)));
    ContainerProvider store;
    QString error;
    store.catalogue().setCatalogue(ContainerService::parseCatalogue(g.text, &error));
    // Types "bravo" and deletes it again. Neighbouring steps differ, also from the last, empty
    // text back to "b", so no pass repeats the filter before it. The figure is an average over
    // short and long texts.
    const QStringList typing{"b", "br", "bra", "brav", "bravo", "brav", "bra", "br", "b", ""};
    qsizetype step = 0;
    for (auto _ : state) {
        store.catalogue().displayed().setNameFilter(typing[step++ % typing.size()]);
        store.catalogue().displayed().applyFilters();
        benchmark::DoNotOptimize(store.catalogue().displayed().entries().size());
    }
}

// For comparison: the six filter operations on the entries themselves, one after the
// other, without the list model update (what applyFilters does without its index).
void BM_PlainFilters(benchmark::State &state)
{
    const Generated &g = generated(int(state.range(0)));
    ContainerProvider store;
    QString error;
    store.catalogue().setCatalogue(ContainerService::parseCatalogue(g.text, &error));
    // Taken before a name filter is set. Each pass starts from this same list, not from what the
    // pass before left over.
    const QList<ContainerModel *> all = store.catalogue().displayed().entries();
    const QStringList typing{"b", "br", "bra", "brav", "bravo", "brav", "bra", "br", "b", ""};
    qsizetype step = 0;
    for (auto _ : state) {
        store.catalogue().displayed().setNameFilter(typing[step++ % typing.size()]);
        benchmark::DoNotOptimize(store.catalogue().displayed().filterChain(all).size());
    }
}

// The same with a section choice and a device architecture in place.
void BM_FilterChainSection(benchmark::State &state)
{
    const Generated &g = generated(int(state.range(0)));
    ContainerProvider store;
    QString error;
    store.catalogue().setCatalogue(ContainerService::parseCatalogue(g.text, &error));
    // The sections differ in the work they leave: "Industrial" is the first section of 1,250 of
    // the 10,000 entries and the second of another 250, those whose number divides by 40.
    const QStringList sections{"Industrial", "Runtimes", "", "Demos"};
    qsizetype step = 0;
    for (auto _ : state) {
        store.catalogue().displayed().setSectionFilter(sections[step++ % sections.size()]);
        store.catalogue().displayed().applyFilters();
        benchmark::DoNotOptimize(store.catalogue().displayed().entries().size());
    }
}

} // namespace

BENCHMARK(BM_PictureReference)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureReferenceKept)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonTreeOnly)->Arg(2000)->Unit(benchmark::kMillisecond);
// The same sizes as BM_PictureReferenceKept, the reference that also keeps its results, so each
// load has its counterpart.
BENCHMARK(BM_LoadCatalogue)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadCatalogue)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterChain)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFilters)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterChainSection)->Arg(10000)->Unit(benchmark::kMicrosecond);

namespace {

// bench/run.sh: a load of 2,000 entries and the bare decoding of their pictures,
// in turns, so a busy machine slows both alike.
int interleaved(int rounds)
{
    // Generated before a clock starts; the first round would otherwise carry the cost.
    const Generated &g = generated(2000);
    std::vector<double> load, reference;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        {
            auto store = std::make_unique<ContainerProvider>();
            QString error;
            store->catalogue().setCatalogue(ContainerService::parseCatalogue(g.text, &error));
            // Read before the block closes, and the clock restarts after it, so taking the store
            // down falls in neither figure.
            load.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        clock.restart();
        std::vector<QByteArray> kept;
        kept.reserve(g.pictures.size());
        for (const std::string &text : g.pictures) {
            const auto bytes = QByteArray::fromBase64Encoding(
                QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                QByteArray::AbortOnBase64DecodingErrors);
            kept.push_back(gunzip(*bytes, 16 * 1024 * 1024).value_or(QByteArray()));
        }
        reference.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("catalogue_load_ms %.3f\npicture_decode_ms %.3f\n", median(load),
                median(reference));
    return 0;
}

// glibc counts large blocks, which it maps one by one, in hblkhd and not in uordblks; the sum
// covers both. mallinfo2 has size_t fields, so the counts do not wrap at 2 GiB as those of
// mallinfo do.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// bench/run.sh: heap held by 2,000 entries read from a catalogue without pictures,
// against the JSON text of those entries.
int entryMemory()
{
    const Generated &g = generated(2000, false);
    malloc_trim(0);
    // Taken after the document was generated, so the JSON text is not part of the differences
    // below.
    const qint64 before = heapInUse();
    QString error;
    auto entries = ContainerService::parseCatalogue(g.text, &error);
    const qint64 entriesOnly = heapInUse() - before;
    // Made only after the first reading, so its own memory counts in `withStore` alone.
    ContainerProvider store;
    store.catalogue().setCatalogue(std::move(entries));
    // Also measured from `before`: the entries and the store together, not what the store adds.
    // The entries were moved in, so the list is not held twice.
    const qint64 withStore = heapInUse() - before;
    std::printf("entry_bytes %.1f\nstore_entry_bytes %.1f\njson_entry_bytes %.1f\n",
                double(entriesOnly) / 2000, double(withStore) / 2000, double(g.text.size()) / 2000);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // These modes are matched before the library sees the arguments. "--interleaved" without a
    // number matches neither, reaches the library as an unknown argument and ends the run with 1.
    if (argc == 3 && std::strcmp(argv[1], "--interleaved") == 0)
        return interleaved(std::atoi(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "--entry-memory") == 0)
        return entryMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
