// From a tap on a home-grid card to the first frame of the detail screen, for an
// entry with a picture, a video, a description with links and five recommended
// entries (each with a picture). Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/dev/bin/bench_detail_open
#include "BenchWindow.h"
#include "providers/ContainerProvider.h"
#include "utils/Gzip.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace corvane::bench;

namespace {

// A picture of the demo catalogue's size (320 × 200), not a flat colour.
QString picture(int seed)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 180, 120));
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i) {
        painter.setPen(QColor::fromHsv((seed * 11 + i * 23) % 360, 200, 230));
        painter.drawEllipse(QPoint(8 * i, 100 + (i % 7) * 9), 30 + i, 20 + i);
    }
    painter.end();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return QString::fromLatin1(gzip(png.data()).toBase64());
}

QJsonObject entry(int i, const QJsonArray &recommended, const QString &description)
{
    return QJsonObject{
        {"arch", QJsonArray{"arm64", "amd64"}},
        {"summary",
         QStringLiteral("Entry %1 of the detail benchmark, with a two-line summary text").arg(i)},
        {"description", description},
        {"video", "https://media.corvane.example/videos/bench.mp4"},
        {"picture", picture(i)},
        {"dependencies.mandatory", QJsonArray{}},
        {"dependencies.recommended", recommended},
        {"categories", QJsonArray{"bench", "graphics", "web"}},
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

QByteArray catalogue()
{
    QString description;
    for (int p = 0; p < 6; ++p) {
        description +=
            QStringLiteral(
                "A paragraph of the kind the catalogue carries: what the container does, how it is "
                "set up "
                "and where to read more, at https://docs.corvane.example/guide/%1 or by mail to "
                "support@corvane.example. The web page is http://<ip>:8080/ once installed.\\\\n")
                .arg(p);
        description +=
            QStringLiteral("A plain paragraph without any address, several lines long when the "
                           "window is narrow, describing options and limits in some detail.\\\\n");
    }
    QJsonObject doc;
    QJsonArray recommended;
    for (int i = 1; i <= 5; ++i)
        recommended.append(QStringLiteral("bench-%1").arg(i));
    doc.insert("bench-featured", entry(0, recommended, description));
    for (int i = 1; i <= 24; ++i)
        doc.insert(QStringLiteral("bench-%1").arg(i),
                   entry(i, QJsonArray{}, QStringLiteral("Short.")));
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

struct Fixture : BenchWindow
{
    QQuickItem *stack = nullptr;
    QQuickItem *grid = nullptr;
};

Fixture *g_fixture = nullptr;

// The grid's card of the featured entry: the delegate that carries its name.
QQuickItem *findCard(QQuickItem *item)
{
    if (item->isVisible() && item->property("name").toString() == QLatin1String("bench-featured") &&
        item->metaObject()->indexOfSignal("openRequested(QString)") >= 0)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *card = findCard(child))
            return card;
    }
    return nullptr;
}

QQuickItem *featuredCard(Fixture &f)
{
    return findCard(f.grid);
}

void BM_CardTapToDetailFrame(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        QQuickItem *card = featuredCard(f);
        if (!card) {
            state.SkipWithError("no card for the featured entry");
            break;
        }
        // On the picture, away from the strip at the card's foot.
        const QPointF at = card->mapToScene(QPointF(card->width() / 2, card->height() / 4));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(f.window, Qt::LeftButton, {}, at.toPoint());
        waitForFrame(f.window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);

        if (f.stack->property("depth").toInt() != 2) {
            state.SkipWithError("the tap did not open the detail screen");
            break;
        }
        auto *screen = f.stack->property("currentItem").value<QQuickItem *>();
        QMetaObject::invokeMethod(screen, "goBack");
        waitUntil([&] {
            return f.stack->property("depth").toInt() == 1 && !f.stack->property("busy").toBool();
        });
        waitForFrame(f.window);
    }
}
BENCHMARK(BM_CardTapToDetailFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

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
    Fixture fixture;
    g_fixture = &fixture;
    if (!fixture.start(catalogue(), true))
        return 1;
    auto *store = fixture.app->containerProvider();
    fixture.stack = fixture.window->findChild<QQuickItem *>(QStringLiteral("screens"));
    fixture.grid = fixture.window->findChild<QQuickItem *>(QStringLiteral("entryGrid"));
    if (!fixture.stack || !fixture.grid)
        return 1;
    // The featured entry first and alone in the grid.
    store->catalogue().displayed().setNameFilter(QStringLiteral("featured"));
    store->catalogue().displayed().applyFilters();
    fixture.window->requestActivate();
    if (!QTest::qWaitForWindowActive(fixture.window))
        std::fprintf(stderr, "the window did not become active\n");
    waitUntil([&] { return featuredCard(fixture) != nullptr; });
    std::fprintf(stderr, "catalogue %d entries, grid shows %d\n",
                 int(store->catalogue().containers().size()),
                 int(store->catalogue().displayed().entries().size()));
    waitForFrame(fixture.window);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
