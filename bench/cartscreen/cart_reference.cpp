// The reference of bench_cart_open: a minimal Qt Quick Controls Material
// window with a StackView; a tap on its header's button pushes a page with the
// same 20 rows (picture and name, the same pictures as PNG files, loaded by
// asynchronous Images), in the place and at the size of the launcher's cart
// list at 1280 × 800. Timed the same way. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/dev/bin/bench_cart_reference [--interleaved ROUNDS]
// prints `cart_reference_ms` (the median) for bench/run.sh.
#include "BenchStats.h"
#include "CartOpen.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace corvane::bench;

namespace {

// main() finds its way in by the names in this text: the objects "screens", "cartButton" and
// "cartPage", the function back() and the context property `rows`. A row takes 72 + 8 = 80 pixels,
// so the 424 pixels of the list hold five whole rows and the top of a sixth; its picture starts at
// 400 + 8 = 408, above the clip, so a tap waits for six pictures.
const char *const kWindow = R"(
import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    width: 1280
    height: 800
    visible: true

    function back() { stack.pop() }

    Component {
        id: cartPage
        Page {
            objectName: "cartPage"
            ListView {
                x: 16
                y: 171
                width: parent.width - 32
                height: 424
                clip: true
                spacing: 8
                model: rows
                delegate: Item {
                    required property var modelData
                    width: ListView.view.width
                    height: 72
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 8
                        spacing: 12
                        Image {
                            width: 56
                            height: 56
                            source: modelData.picture
                            asynchronous: true
                            fillMode: Image.PreserveAspectFit
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.name
                        }
                    }
                }
            }
        }
    }

    StackView {
        id: stack
        objectName: "screens"
        anchors.fill: parent
        initialItem: Page {
            header: ToolBar {
                height: 112
                RoundButton {
                    objectName: "cartButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Cart"
                    onClicked: stack.push(cartPage)
                }
            }
        }
    }
}
)";

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the first window exists. The basic loop renders on the GUI thread, so
    // the frame handlers of tapToShownPage can read items and write its local variables without
    // locks.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    int rounds = 20;
    // At least one round, so the medians have a sample: "0" or text that is no number gives 1.
    if (argc == 3 && std::strcmp(argv[1], "--interleaved") == 0)
        rounds = std::max(1, std::atoi(argv[2]));

    // Declared before the engine and so destroyed after it: the asynchronous Images find their
    // files as long as the window lives.
    QTemporaryDir dir;
    QVariantList rows;
    for (int i = 0; i < kCartRows; ++i) {
        const QString path = dir.filePath(QStringLiteral("picture-%1.png").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(picturePng(i)) < 0)
            return 1;
        // The delegate reads these keys as modelData.name and modelData.picture. Numbers are
        // padded to two digits, as in "cart-bench-03", so the labels equal those of
        // bench_cart_open.
        rows.append(QVariantMap{{QStringLiteral("name"),
                                 QStringLiteral("cart-bench-%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {QStringLiteral("picture"), QUrl::fromLocalFile(path)}});
    }
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("rows"), rows);
    engine.loadData(kWindow);
    // When the QML does not load there is no root object; value(0) then gives null and the run
    // ends with 1.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // Looked up once: the page with the button stays at the bottom of the stack while cart pages
    // come and go above it.
    auto *stack = window->findChild<QQuickItem *>(QStringLiteral("screens"));
    auto *button = window->findChild<QQuickItem *>(QStringLiteral("cartButton"));
    if (!stack || !button)
        return 1;
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        std::fprintf(stderr, "the window did not become active\n");
    waitUntilIdle(window);

    OpenStats stats;
    // The first tap also makes the page's types: not counted.
    for (int r = 0; r <= rounds; ++r) {
        const QPoint at =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        const OpenTimes times =
            tapToShownPage(window, at, stack, QStringLiteral("cartPage"), r > 0);
        // `shown` is still -1 when runUntil gave up after its 10 seconds; such a tap ends the run
        // instead of entering the medians.
        if (!pageOf(stack, QStringLiteral("cartPage")) || times.shown < 0) {
            std::fprintf(stderr, "the tap did not open the page with its pictures\n");
            return 2;
        }
        waitUntilIdle(window);
        QMetaObject::invokeMethod(window, "back");
        // Depth 1 alone could come while the slide back still runs; the next tap must start from a
        // stack at rest.
        runUntil([&] {
            return stack->property("depth").toInt() == 1 && !stack->property("busy").toBool();
        });
        // To the bottom left corner, away from the button at the top right, so each tap starts
        // without hover.
        QTest::mouseMove(window, QPoint(4, window->height() - 4));
        waitUntilIdle(window);
        // Skipped only here, after the way back, so the first counted tap starts from the same
        // state as the later ones.
        if (r == 0) {
            std::fprintf(stderr, "first tap: %.1f ms\n", times.shown);
            continue;
        }
        stats.add(times);
    }
    stats.print();
    std::printf("cart_reference_ms %.2f\n", median(stats.shown));
    return 0;
}
