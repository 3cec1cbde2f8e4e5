// From a tap on a home-grid card to the first frame of the detail screen that
// shows its picture (delivered by the asynchronous image provider), for an
// entry with a picture, a video, a description with links and five
// recommended entries (each with a picture). Every tap opens another entry, so
// that no picture comes from a cache. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/dev/bin/bench_detail_open [--interleaved N]
// `--interleaved N` (for bench/run.sh) prints medians of N taps, each from an
// idle window; bench_detail_reference times the same page in a minimal window.
#include "BenchStats.h"
#include "BenchWindow.h"
#include "DetailBench.h"
#include "providers/ContainerProvider.h"
#include "utils/Gzip.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace corvane::bench;
using namespace corvane::bench::detail;

namespace {

// Entries to open: one per tap of the benchmark.
constexpr int kBenchmarkTaps = 30;

QString picture(int seed)
{
    return QString::fromLatin1(gzip(picturePng(seed)).toBase64());
}

QString featuredName(int round)
{
    return QStringLiteral("bench-featured-%1").arg(round, 3, 10, QLatin1Char('0'));
}

QJsonObject entry(int seed, const QJsonArray &recommended, const QString &description)
{
    return QJsonObject{
        {"arch", QJsonArray{"arm64", "amd64"}},
        {"summary", summary(seed)},
        {"description", description},
        {"video", "https://media.corvane.example/videos/bench.mp4"},
        {"picture", picture(seed)},
        {"dependencies.mandatory", QJsonArray{}},
        {"dependencies.recommended", recommended},
        {"categories", QJsonArray::fromStringList(categories())},
        {"conflicts", QJsonArray{}},
        {"capabilities", QJsonArray{}},
        {"versions", QJsonArray{"1.0"}},
        {"section", QJsonArray{QJsonObject{{"name", "Bench"}, {"icon", "apps"}}}},
        {"arch.specific",
         QJsonObject{{"arm64", QJsonObject{{"public", false},
                                           {"size", 104857600},
                                           {"versions", QJsonArray{"1.0"}},
                                           {"additionalterms", QJsonObject{}},
                                           {"sources", "https://sources.corvane.example/bench"}}},
                     {"amd64", QJsonObject{{"public", false},
                                           {"size", 209715200},
                                           {"versions", QJsonArray{"1.0"}},
                                           {"additionalterms", QJsonObject{}}}}}},
    };
}

// One featured entry per tap, each with five recommended entries of its own.
QByteArray catalogue(int taps)
{
    // The catalogue's paragraph mark.
    const QString description = descriptionParagraphs().join(QStringLiteral("\\\\n"));
    QJsonObject doc;
    for (int round = 0; round < taps; ++round) {
        QJsonArray recommended;
        for (int i = 1; i <= 5; ++i) {
            const QString name = QStringLiteral("bench-%1-%2").arg(round).arg(i);
            recommended.append(name);
            doc.insert(name, entry(round * 6 + i, QJsonArray{}, QStringLiteral("Short.")));
        }
        doc.insert(featuredName(round), entry(round * 6, recommended, description));
    }
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

struct Fixture : BenchWindow
{
    QQuickItem *stack = nullptr;
    QQuickItem *grid = nullptr;
};

Fixture *g_fixture = nullptr;

// The grid's card of entry `name`: the delegate that carries its name.
QQuickItem *findCard(QQuickItem *item, const QString &name)
{
    if (item->isVisible() && item->property("name").toString() == name &&
        item->metaObject()->indexOfSignal("openRequested(QString)") >= 0)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *card = findCard(child, name))
            return card;
    }
    return nullptr;
}

// The detail screen's picture: the Image inside its DetailPicture, while it
// shows the entry's own picture (not the configured card image).
QQuickItem *detailImage(Fixture &f)
{
    if (f.stack->property("depth").toInt() != 2)
        return nullptr;
    auto *screen = f.stack->property("currentItem").value<QQuickItem *>();
    auto *frame = screen ? screen->property("picture").value<QQuickItem *>() : nullptr;
    if (!frame)
        return nullptr;
    for (QQuickItem *child : frame->childItems()) {
        if (child->inherits("QQuickImage") &&
            child->property("source").toUrl().scheme() == QLatin1String("image"))
            return child;
    }
    return nullptr;
}

// Shows the card of the entry of `round` alone in the grid, from an idle
// window; null when it does not come.
QQuickItem *showCard(Fixture &f, int round)
{
    auto &displayed = f.app->containerProvider()->catalogue().displayed();
    displayed.setNameFilter(featuredName(round));
    displayed.applyFilters();
    QQuickItem *card = nullptr;
    waitUntil([&] { return (card = findCard(f.grid, featuredName(round))) != nullptr; });
    waitUntilIdle(f.window);
    return card;
}

// Taps the card of `round` and times it to the first frame with the detail
// picture; false when the tap did not open the screen or no picture came.
bool openDetail(Fixture &f, int round, TapTimes &times)
{
    QQuickItem *card = showCard(f, round);
    if (!card)
        return false;
    // On the picture, away from the strip at the card's foot.
    const QPointF at = card->mapToScene(QPointF(card->width() / 2, card->height() / 4));
    times = tapToPictureFrame(f.window, at, [&f] { return detailImage(f); });
    return times.pictureFrameMs >= 0;
}

void closeDetail(Fixture &f)
{
    auto *screen = f.stack->property("currentItem").value<QQuickItem *>();
    QMetaObject::invokeMethod(screen, "goBack");
    waitUntil([&] {
        return f.stack->property("depth").toInt() == 1 && !f.stack->property("busy").toBool();
    });
    settleAfterPop(f.window);
}

void BM_CardTapToDetailPicture(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    int round = 0;
    for (auto _ : state) {
        TapTimes times;
        if (round >= kBenchmarkTaps || !openDetail(f, round++, times)) {
            state.SkipWithError("the tap did not open the detail screen with its picture");
            break;
        }
        state.SetIterationTime(times.pictureFrameMs / 1e3);
        closeDetail(f);
    }
}
BENCHMARK(BM_CardTapToDetailPicture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kBenchmarkTaps);

// For reference: one frame of the unchanged home screen.
void BM_FrameOnly(benchmark::State &state)
{
    timeUnchangedFrames(state, g_fixture->window);
}
BENCHMARK(BM_FrameOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication qapp(argc, argv);
    const bool interleaved = argc == 3 && std::strcmp(argv[1], "--interleaved") == 0;
    const int taps = interleaved ? std::max(1, std::atoi(argv[2])) : kBenchmarkTaps;
    Fixture fixture;
    g_fixture = &fixture;
    if (!fixture.start(catalogue(taps), true))
        return 1;
    fixture.stack = fixture.window->findChild<QQuickItem *>(QStringLiteral("screens"));
    fixture.grid = fixture.window->findChild<QQuickItem *>(QStringLiteral("entryGrid"));
    if (!fixture.stack || !fixture.grid)
        return 1;
    fixture.window->requestActivate();
    if (!QTest::qWaitForWindowActive(fixture.window))
        std::fprintf(stderr, "the window did not become active\n");
    std::fprintf(stderr, "catalogue %d entries\n",
                 int(fixture.app->containerProvider()->catalogue().containers().size()));

    if (interleaved) {
        // bench/run.sh: each tap from an idle window, on an entry not opened before.
        std::vector<double> pictureFrames, cpu, firstFrames, frames;
        for (int round = 0; round < taps; ++round) {
            TapTimes times;
            if (!openDetail(fixture, round, times)) {
                std::fprintf(stderr, "the tap did not open the detail screen with its picture\n");
                return 2;
            }
            pictureFrames.push_back(times.pictureFrameMs);
            cpu.push_back(times.pictureFrameCpuMs);
            firstFrames.push_back(times.firstFrameMs);
            frames.push_back(times.frames);
            closeDetail(fixture);
        }
        std::printf("detail_open_ms %.3f\ndetail_open_cpu_ms %.3f\n"
                    "detail_open_first_frame_ms %.3f\ndetail_open_frames %.0f\n",
                    median(pictureFrames), median(cpu), median(firstFrames), median(frames));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
