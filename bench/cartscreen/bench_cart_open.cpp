// From a tap on the header's cart button to the first frame of the cart screen
// showing its rows with their pictures, 20 entries in the cart (of 30 in the
// catalogue, 320 × 200 pictures). The reference is bench_cart_reference. Run
// offscreen:
//   QT_QPA_PLATFORM=offscreen build/dev/bin/bench_cart_open [--interleaved ROUNDS]
// prints `cart_open_ms` (the median) for bench/run.sh, and the phases of a
// tap on stderr.
#include "BenchStats.h"
#include "BenchWindow.h"
#include "CartOpen.h"
#include "providers/ContainerProvider.h"
#include "utils/Gzip.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kEntries = 30;

QString entryName(int i)
{
    return QStringLiteral("cart-bench-%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Entries as the shipped catalogue has them: a few versions, some with a
// required entry, capabilities and additional terms.
QJsonObject entry(int i)
{
    QJsonArray mandatory;
    if (i % 3 == 1)
        mandatory.append(entryName((i + 1) % kCartRows));
    const QJsonArray versions = i % 2 ? QJsonArray{"2.1.0", "2.0.3", "1.9.8"} : QJsonArray{"1.0"};
    QJsonObject terms;
    if (i % 5 == 0)
        terms.insert("Codec terms", "https://licenses.corvane.example/terms/codecs.txt");
    const QJsonObject record{{"public", i % 4 != 0},
                             {"size", 104857600 + i * 1048576},
                             {"versions", versions},
                             {"additionalterms", terms},
                             {"sources", "https://sources.corvane.example/bench"}};
    return QJsonObject{
        {"arch", QJsonArray{"arm64", "amd64"}},
        {"summary", QStringLiteral("Entry %1 of the cart benchmark, with a summary").arg(i)},
        {"description", QStringLiteral("Short.")},
        {"picture", QString::fromLatin1(gzip(picturePng(i)).toBase64())},
        {"dependencies.mandatory", mandatory},
        {"dependencies.recommended", QJsonArray{}},
        {"categories", QJsonArray{"bench"}},
        {"conflicts", QJsonArray{}},
        {"capabilities", i % 4 == 3 ? QJsonArray{"display", "gpu"} : QJsonArray{}},
        {"versions", versions},
        {"license", "MIT"},
        {"section", QJsonArray{QJsonObject{{"name", "Bench"}, {"icon", "apps"}}}},
        {"arch.specific", QJsonObject{{"arm64", record}, {"amd64", record}}},
    };
}

QByteArray catalogue()
{
    QJsonObject doc;
    for (int i = 0; i < kEntries; ++i)
        doc.insert(entryName(i), entry(i));
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

struct Fixture : BenchWindow
{
    QQuickItem *stack = nullptr;
};

QQuickItem *cartButton(Fixture &f)
{
    auto *home = f.stack->property("currentItem").value<QQuickItem *>();
    return home ? home->findChild<QQuickItem *>(QStringLiteral("cartButton")) : nullptr;
}

QQuickItem *cartScreen(Fixture &f)
{
    return pageOf(f.stack, QStringLiteral("cartScreen"));
}

// One tap and the way back; false when the tap did not open the cart screen.
bool openOnce(Fixture &f, OpenTimes &times, bool counted)
{
    QQuickItem *button = cartButton(f);
    if (!button)
        return false;
    const QPoint at =
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    times = tapToShownPage(f.window, at, f.stack, QStringLiteral("cartScreen"), counted);
    QQuickItem *screen = cartScreen(f);
    if (!screen || times.shown < 0)
        return false;
    // Looked at until it settles, as a person would: the slide-in ends and
    // the rows below the window's edge are made before going back.
    waitUntilIdle(f.window);
    QMetaObject::invokeMethod(screen, "goBack");
    runUntil([&] {
        return f.stack->property("depth").toInt() == 1 && !f.stack->property("busy").toBool();
    });
    // The pointer leaves the button, as a finger does.
    QTest::mouseMove(f.window, QPoint(4, f.window->height() - 4));
    waitUntilIdle(f.window);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication qapp(argc, argv);
    int rounds = 20;
    if (argc == 3 && std::strcmp(argv[1], "--interleaved") == 0)
        rounds = std::max(1, std::atoi(argv[2]));
    Fixture fixture;
    if (!fixture.start(catalogue(), true))
        return 1;
    auto *store = fixture.app->containerProvider();
    fixture.stack = fixture.window->findChild<QQuickItem *>(QStringLiteral("screens"));
    if (!fixture.stack)
        return 1;
    for (int i = 0; i < kCartRows; ++i)
        store->cart().addToCart(entryName(i));
    fixture.window->requestActivate();
    if (!QTest::qWaitForWindowActive(fixture.window))
        std::fprintf(stderr, "the window did not become active\n");
    runUntil([&] { return cartButton(fixture) != nullptr; });
    waitUntilIdle(fixture.window);
    std::fprintf(stderr, "catalogue %d entries, %d in the cart\n",
                 int(store->catalogue().containers().size()), store->cart().count());

    // The first tap also loads the screen's types: not counted.
    OpenStats stats;
    for (int r = 0; r <= rounds; ++r) {
        OpenTimes times;
        if (!openOnce(fixture, times, r > 0)) {
            std::fprintf(stderr, "the tap did not open the cart screen with its pictures\n");
            return 2;
        }
        if (r == 0) {
            std::fprintf(stderr, "first tap: %.1f ms\n", times.shown);
            continue;
        }
        stats.add(times);
    }
    stats.print();
    std::printf("cart_open_ms %.2f\n", median(stats.shown));
    return 0;
}
