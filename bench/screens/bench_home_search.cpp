// From a keystroke in the search field to the next frame of the updated grid,
// with a catalogue of 2,000 entries. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/dev/bench/screens/bench_home_search
#include "BenchFrames.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "providers/ContainerProvider.h"
#include "utils/Gzip.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace corvane::bench;

namespace {

QByteArray catalogue(int entries)
{
    const char *sections[] = {"Graphics", "Networking", "Industrial", "Monitoring", "Demos"};
    const char *licences[] = {"MIT", "Apache-2.0", "GPL-3.0", "MPL-2.0", "BSD-3-Clause"};
    QJsonObject doc;
    for (int i = 0; i < entries; ++i) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 37 % 360, 180, 200));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        const QString name = QStringLiteral("container-%1").arg(i, 4, 10, QLatin1Char('0'));
        doc.insert(
            name,
            QJsonObject{
                {"arch", QJsonArray{"arm64", "amd64"}},
                {"summary",
                 QStringLiteral("Generated entry number %1 for the search benchmark").arg(i)},
                {"picture", QString::fromLatin1(gzip(png.data()).toBase64())},
                {"dependencies.mandatory", QJsonArray{}},
                {"dependencies.recommended", QJsonArray{}},
                {"categories", QJsonArray{"bench"}},
                {"conflicts", QJsonArray{}},
                {"capabilities", QJsonArray{}},
                {"versions", QJsonArray{"1.0"}},
                {"license", licences[i % 5]},
                {"section", QJsonArray{QJsonObject{{"name", sections[i % 5]}, {"icon", "apps"}}}},
                {"arch.specific",
                 QJsonObject{{"arm64", QJsonObject{{"public", i % 2 == 0},
                                                   {"size", 10485760},
                                                   {"versions", QJsonArray{"1.0"}},
                                                   {"additionalterms", QJsonObject{}}}}}},
            });
    }
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

struct Fixture : BenchWindow
{
    QQuickItem *search = nullptr;
    QQuickItem *grid = nullptr;
};

Fixture *g_fixture = nullptr;
std::vector<double> g_syncStarts;

// Milliseconds from pressing `key` to the first frame drawn after it. The
// key's own handling may outlast the platform's update timer (the grid lays
// out the new rows in it): then that frame comes while QTest still delivers
// the key, and a frame asked for afterwards would only add an empty one.
double keystrokeToFrame(QQuickWindow *window, Qt::Key key, double *handledMs = nullptr)
{
    QElapsedTimer clock;
    qint64 swapped = -1;
    const QMetaObject::Connection first =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            if (swapped < 0)
                swapped = clock.nsecsElapsed();
        });
    qint64 polished = -1;
    const QMetaObject::Connection second = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] {
            if (polished < 0)
                polished = clock.nsecsElapsed();
        },
        Qt::DirectConnection);
    clock.start();
    QTest::keyClick(window, key);
    if (handledMs)
        *handledMs = double(clock.nsecsElapsed()) / 1e6;
    // The key asked for the frame already: this only waits for it.
    if (swapped < 0)
        waitForFrame(window);
    QObject::disconnect(first);
    QObject::disconnect(second);
    g_syncStarts.push_back(double(polished) / 1e6);
    return double(swapped) / 1e6;
}

void BM_KeystrokeToGrid(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    // With an empty search the chain still applies availability: that is the base.
    const int all = f.grid->property("count").toInt();
    bool typed = false;
    for (auto _ : state) {
        state.SetIterationTime(keystrokeToFrame(f.window, typed ? Qt::Key_Backspace : Qt::Key_7) /
                               1e3);
        typed = !typed;
        const int shown = f.grid->property("count").toInt();
        if (typed == (shown == all))
            state.SkipWithError("the grid did not follow the search field");
    }
    state.counters["entries"] = all;
}
// The share of the above spent before drawing: key handling, the filter chain
// and the grid's model update (all synchronous in the key press).
void BM_KeystrokeToModel(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    bool typed = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(f.window, typed ? Qt::Key_Backspace : Qt::Key_7);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        typed = !typed;
        waitForFrame(f.window);
    }
}
BENCHMARK(BM_KeystrokeToModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The filter chain and the model's row changes as the grid receives them.
void BM_ChainWithGridAttached(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    auto *store = f.app->containerProvider();
    bool typed = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        store->catalogue().displayed().setNameFilter(typed ? QString() : QStringLiteral("7"));
        store->catalogue().displayed().applyFilters();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        typed = !typed;
        waitForFrame(f.window);
    }
    store->catalogue().displayed().setNameFilter(QString());
    store->catalogue().displayed().applyFilters();
    waitForFrame(f.window);
}
BENCHMARK(BM_ChainWithGridAttached)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

// For reference: one frame of the unchanged window, as this platform draws it.
void BM_FrameOnly(benchmark::State &state)
{
    timeUnchangedFrames(state, g_fixture->window);
}
BENCHMARK(BM_FrameOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

BENCHMARK(BM_KeystrokeToGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication qapp(argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    if (!fixture.start(catalogue(2000), true))
        return 1;
    auto *store = fixture.app->containerProvider();
    fixture.search = fixture.window->findChild<QQuickItem *>(QStringLiteral("searchField"));
    fixture.grid = fixture.window->findChild<QQuickItem *>(QStringLiteral("entryGrid"));
    if (!fixture.search || !fixture.grid)
        return 1;
    store->catalogue().displayed().applyFilters();
    fixture.window->requestActivate();
    // Key clicks go to the window's focus item whether or not the platform
    // reports the window active.
    if (!QTest::qWaitForWindowActive(fixture.window))
        std::fprintf(stderr, "the window did not become active\n");
    fixture.search->forceActiveFocus();
    waitForFrame(fixture.window);
    std::fprintf(stderr, "grid shows %d of %d entries\n", fixture.grid->property("count").toInt(),
                 int(store->catalogue().containers().size()));

    if (argc == 3 && std::strcmp(argv[1], "--phases") == 0) {
        // Where a keystroke's frame goes: the chain, then the frame's polish
        // (the grid's layout and delegates), synchronisation and rendering.
        QElapsedTimer clock;
        std::vector<double> chain, polish, sync, render, swap, unchangedFrame;
        qint64 marks[4] = {};
        QObject::connect(
            fixture.window, &QQuickWindow::beforeSynchronizing, fixture.window,
            [&] { marks[0] = clock.nsecsElapsed(); }, Qt::DirectConnection);
        QObject::connect(
            fixture.window, &QQuickWindow::afterSynchronizing, fixture.window,
            [&] { marks[1] = clock.nsecsElapsed(); }, Qt::DirectConnection);
        QObject::connect(
            fixture.window, &QQuickWindow::afterRendering, fixture.window,
            [&] { marks[2] = clock.nsecsElapsed(); }, Qt::DirectConnection);
        // Cards made anew per keystroke (not reused): a card is a child of
        // the grid's content item with a "strip"; every card seen is tagged,
        // so a new card at a destroyed one's address still counts. A new
        // card takes a spare body when there is one: bodies made are apart.
        const auto cardsMade = [&] {
            int made = 0;
            auto *content = fixture.grid->property("contentItem").value<QQuickItem *>();
            for (QQuickItem *child : content->childItems()) {
                if (child->property("strip").isValid() && !child->property("benchSeen").isValid()) {
                    child->setProperty("benchSeen", true);
                    ++made;
                }
            }
            return made;
        };
        cardsMade();
        auto *spares = fixture.window->findChild<QObject *>(QStringLiteral("spareCardBodies"));
        const int bodiesBefore = spares->property("made").toInt();
        std::vector<double> created[2], polishBy[2];
        int madeInAll = 0;
        bool typed = false;
        for (int r = 0; r < std::atoi(argv[2]); ++r) {
            // Under callgrind (--collect-atstart=no) only the keystrokes count.
            CALLGRIND_TOGGLE_COLLECT;
            clock.start();
            store->catalogue().displayed().setNameFilter(typed ? QString() : QStringLiteral("7"));
            store->catalogue().displayed().applyFilters();
            const qint64 filtered = clock.nsecsElapsed();
            waitForFrame(fixture.window);
            const qint64 swapped = clock.nsecsElapsed();
            CALLGRIND_TOGGLE_COLLECT;
            chain.push_back(filtered / 1e6);
            polish.push_back((marks[0] - filtered) / 1e6);
            sync.push_back((marks[1] - marks[0]) / 1e6);
            render.push_back((marks[2] - marks[1]) / 1e6);
            swap.push_back((swapped - marks[2]) / 1e6);
            const int made = cardsMade();
            madeInAll += made;
            created[typed].push_back(double(made));
            polishBy[typed].push_back(polish.back());
            typed = !typed;
            waitUntilIdle(fixture.window);
            clock.start();
            waitForFrame(fixture.window);
            unchangedFrame.push_back(clock.nsecsElapsed() / 1e6);
            waitUntilIdle(fixture.window);
        }
        std::printf("chain %.3f\npolish %.3f\nsync %.3f\nrender %.3f\nswap %.3f\n"
                    "unchanged_frame %.3f\n",
                    median(chain), median(polish), median(sync), median(render), median(swap),
                    median(unchangedFrame));
        std::printf("cards_created_typing %.0f\ncards_created_erasing %.0f\n", median(created[0]),
                    median(created[1]));
        std::printf("polish_typing %.3f\npolish_erasing %.3f\n", median(polishBy[0]),
                    median(polishBy[1]));
        std::printf("cards_made_in_all %d\nbodies_made_in_all %d\n", madeInAll,
                    spares->property("made").toInt() - bodiesBefore);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--scroll") == 0) {
        // What the grid's cache buffer buys: scroll the whole grid in steps of
        // a third of a row, one frame each; the median and 95th percentile
        // frame, and the cards made on the way (children of the content item
        // with a "strip", by address: a lower bound, as a new card may take a
        // destroyed one's address).
        auto *content = fixture.grid->property("contentItem").value<QQuickItem *>();
        QSet<QQuickItem *> seen;
        const auto note = [&] {
            for (QQuickItem *child : content->childItems()) {
                if (child->property("strip").isValid())
                    seen.insert(child);
            }
        };
        note();
        const int before = int(seen.size());
        std::vector<double> frames;
        const qreal end = fixture.grid->property("contentHeight").toReal() - fixture.grid->height();
        const qreal step = fixture.grid->property("cellHeight").toReal() / 3;
        for (int r = 0; r < std::atoi(argv[2]); ++r) {
            for (qreal y = 0; y <= end; y += step) {
                QElapsedTimer clock;
                clock.start();
                fixture.grid->setProperty("contentY", y);
                waitForFrame(fixture.window);
                frames.push_back(double(clock.nsecsElapsed()) / 1e6);
                note();
            }
            fixture.grid->setProperty("contentY", 0);
            waitForFrame(fixture.window);
        }
        std::sort(frames.begin(), frames.end());
        std::printf("scroll_frame_ms %.3f\nscroll_frame_p95_ms %.3f\nscroll_cards_made %d\n",
                    frames[frames.size() / 2], frames[frames.size() * 95 / 100],
                    int(seen.size()) - before);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--interleaved") == 0) {
        // bench/run.sh: a keystroke to its frame, then a frame of the unchanged
        // window, then the unchanged window drawn whole, in turns, each from
        // an idle window; medians of all three, and of typing and erasing
        // apart. The renderer redraws only what changed, so the second draws
        // nearly nothing; the window's colour, hidden behind its background,
        // differs by one step in the third, which makes the whole window dirty.
        // All three wait for the platform's update timer, as any frame does.
        const QColor colour = fixture.window->color();
        QColor shifted = colour;
        shifted.setBlue(colour.blue() > 0 ? colour.blue() - 1 : 1);
        std::vector<double> keys, keysBy[2], handled, frames, redraws;
        const int all = fixture.grid->property("count").toInt();
        bool typed = false;
        for (int r = 0; r < std::atoi(argv[2]); ++r) {
            waitUntilIdle(fixture.window);
            // Under callgrind (--collect-atstart=no) only the keystrokes count.
            CALLGRIND_TOGGLE_COLLECT;
            double handling = 0;
            keys.push_back(
                keystrokeToFrame(fixture.window, typed ? Qt::Key_Backspace : Qt::Key_7, &handling));
            handled.push_back(handling);
            CALLGRIND_TOGGLE_COLLECT;
            keysBy[typed].push_back(keys.back());
            typed = !typed;
            if (typed == (fixture.grid->property("count").toInt() == all))
                return 2;
            waitUntilIdle(fixture.window);
            QElapsedTimer clock;
            clock.start();
            waitForFrame(fixture.window);
            frames.push_back(double(clock.nsecsElapsed()) / 1e6);
            waitUntilIdle(fixture.window);
            clock.restart();
            fixture.window->setColor(r % 2 ? colour : shifted);
            waitForFrame(fixture.window);
            redraws.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        fixture.window->setColor(colour);
        std::printf("keystroke_ms %.3f\nkeystroke_typing_ms %.3f\nkeystroke_erasing_ms %.3f\n"
                    "frame_ms %.3f\nredraw_ms %.3f\nkey_handled_ms %.3f\n",
                    median(keys), median(keysBy[0]), median(keysBy[1]), median(frames),
                    median(redraws), median(handled));
        std::printf("key_sync_start_ms %.3f\n", median(g_syncStarts));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
