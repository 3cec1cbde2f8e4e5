// The reference of bench_detail_open: the smallest Qt Quick Controls Material
// window with a StackView, on which a tap pushes a page with the same picture
// (320 × 200 PNG, loaded asynchronously by Image from a file) and the same
// texts: name, summary, the facts' labels, the description as one plain
// wrapped Text, and five small cards with picture and name. Timed the same way,
// from the tap to the first frame with the page's picture, every tap on
// pictures not loaded before, under the same conditions (offscreen, basic
// render loop, 1280 × 800):
//   QT_QPA_PLATFORM=offscreen build/dev/bin/bench_detail_reference [--interleaved N]
#include "BenchStats.h"
#include "DetailBench.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace corvane::bench;
using namespace corvane::bench::detail;

namespace {

// The root's properties are filled in by main, and the object names are what main and detailImage
// look items up by. A tap copies window.round into the new page, so the page keeps its own
// pictures even when the window's round changes later. Picture 0 is the large one and 1 to 5
// belong to the small cards: in round 3 the page loads 3-0.png to 3-5.png from the pictures
// directory.
const char *const kWindow = R"(
import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true

    property url pictures
    property string summary
    property string description
    property var categories: []
    // The round whose pictures the next tap shows.
    property int round: 0

    function back() { stack.pop() }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Page {
            Rectangle {
                objectName: "card"
                x: 40
                y: 40
                width: 200
                height: 268
                MouseArea {
                    anchors.fill: parent
                    onClicked: stack.push(detail, { round: window.round })
                }
            }
        }
    }

    Component {
        id: detail
        Page {
            id: page
            property int round
            function picture(i) { return window.pictures + "/" + page.round + "-" + i + ".png" }

            Flickable {
                anchors.fill: parent
                contentHeight: column.height + 48
                Column {
                    id: column
                    x: 128
                    y: 24
                    width: parent.width - 256
                    spacing: 32
                    Row {
                        spacing: 32
                        Image {
                            objectName: "detailPicture"
                            width: 376
                            height: 235
                            asynchronous: true
                            fillMode: Image.PreserveAspectFit
                            source: page.picture(0)
                        }
                        Column {
                            width: column.width - 408
                            spacing: 16
                            Label {
                                width: parent.width
                                text: "bench-featured-" + page.round
                                font.pixelSize: 32
                                font.bold: true
                                wrapMode: Text.Wrap
                            }
                            Label { width: parent.width; text: window.summary; wrapMode: Text.Wrap }
                            Label { text: "100 MB - 200 MB" }
                            Row {
                                spacing: 8
                                Repeater {
                                    model: window.categories
                                    Label { required property string modelData; text: modelData }
                                }
                            }
                            Row {
                                spacing: 12
                                Label { text: "Add to Cart" }
                                Label { text: "Check Code" }
                                Label { text: "Go Back" }
                            }
                        }
                    }
                    Label { text: "Description"; font.pixelSize: 24; font.bold: true }
                    Text {
                        width: column.width
                        text: window.description
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 15
                        lineHeight: 1.15
                    }
                    Label { text: "Recommended Containers"; font.pixelSize: 24; font.bold: true }
                    Row {
                        spacing: 12
                        Repeater {
                            model: 5
                            Column {
                                required property int index
                                width: 200
                                spacing: 12
                                Image {
                                    width: 200
                                    height: 112
                                    asynchronous: true
                                    fillMode: Image.PreserveAspectFit
                                    source: page.picture(index + 1)
                                }
                                Label { text: "bench-" + page.round + "-" + (index + 1) }
                            }
                        }
                    }
                }
            }
        }
    }
}
)";

// Borrowed pointers into the object tree that the QML engine owns; they must not be used after the
// engine is gone. main checks all three for null before the first tap.
struct Window
{
    QQuickWindow *window = nullptr;
    QQuickItem *stack = nullptr;
    QQuickItem *card = nullptr;
};

// Handed to tapToPictureFrame, which calls it at each synchronisation and takes null as "not ready
// yet". It therefore has to cope with the time before the page exists.
QQuickItem *detailImage(const Window &w)
{
    // Depth 1 is the initial page with the card alone; the pushed page makes it 2.
    if (w.stack->property("depth").toInt() != 2)
        return nullptr;
    // The search starts at the current page, not at the window, so it cannot return the picture of
    // another page. The small cards' images carry no object name and are not matched.
    auto *page = w.stack->property("currentItem").value<QQuickItem *>();
    return page ? page->findChild<QQuickItem *>(QStringLiteral("detailPicture")) : nullptr;
}

// Polls `done` while running events, for at most 10 s, and returns without saying whether the
// limit was hit. A condition that already holds returns at once, with no events processed.
void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    // The basic loop synchronises and draws on the GUI thread. tapToPictureFrame relies on that:
    // its handlers write plain local variables without locks, and its CPU figure covers the
    // calling thread only.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const bool interleaved = argc == 3 && std::strcmp(argv[1], "--interleaved") == 0;
    // atoi gives 0 for text that is not a number, and max lifts that to one tap, so the medians
    // have at least one value: "50" means 50 taps, "abc" means 1. Without the option there are 20.
    const int taps = interleaved ? std::max(1, std::atoi(argv[2])) : 20;

    // Pictures of their own for every tap: none comes from Qt's pixmap cache.
    QTemporaryDir dir;
    // Six pictures per round, with seeds that do not repeat: round 2, picture 3 gets seed 2 * 6 +
    // 3 = 15 and the name 2-3.png, the form that the page's picture() function builds.
    for (int round = 0; round < taps; ++round) {
        for (int i = 0; i < 6; ++i) {
            // The QFile goes out of scope at the end of each pass, which flushes and closes it
            // before the engine below loads any picture.
            QFile file(dir.filePath(QStringLiteral("%1-%2.png").arg(round).arg(i)));
            if (!file.open(QIODevice::WriteOnly) || file.write(picturePng(round * 6 + i)) < 0)
                return 1;
        }
    }

    // Declared after the application and the directory, so it is destroyed before both, and the
    // picture files outlive the window that shows them.
    QQmlApplicationEngine engine;
    // Has to come before loadData, since initial properties are applied when the root object is
    // created. The keys must match the properties declared in kWindow.
    engine.setInitialProperties({
        {QStringLiteral("pictures"), QUrl::fromLocalFile(dir.path())},
        {QStringLiteral("summary"), summary(0)},
        {QStringLiteral("description"), descriptionParagraphs().join(QLatin1Char('\n'))},
        {QStringLiteral("categories"), categories()},
    });
    engine.loadData(kWindow);
    Window w;
    // Null when the QML did not produce a window, as value(0) of an empty list is null.
    w.window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!w.window)
        return 1;
    w.stack = w.window->findChild<QQuickItem *>(QStringLiteral("stack"));
    w.card = w.window->findChild<QQuickItem *>(QStringLiteral("card"));
    if (!w.stack || !w.card)
        return 1;
    // A window that stays inactive only causes a message; the run goes on and the taps are still
    // sent.
    w.window->requestActivate();
    if (!QTest::qWaitForWindowActive(w.window))
        std::fprintf(stderr, "the window did not become active\n");

    std::vector<double> pictureFrames, cpu, firstFrames, frames;
    for (int round = 0; round < taps; ++round) {
        // Set before the idle wait, so that any frame this change causes is drawn before the clock
        // starts. The tap then hands the value to the new page.
        w.window->setProperty("round", round);
        waitUntilIdle(w.window);
        // Halfway across and a quarter of the way down, the same relative spot that the launcher's
        // benchmark taps. For this 200 × 268 card at (40, 40) that is (100, 67) in the card and
        // (140, 107) in the scene.
        const QPointF at = w.card->mapToScene(QPointF(w.card->width() / 2, w.card->height() / 4));
        const TapTimes times = tapToPictureFrame(w.window, at, [&w] { return detailImage(w); });
        // The time keeps its initial -1 when no frame with the picture came within the limit. The
        // run then stops without printing figures, and its exit code 2 differs from the 1 of a
        // failed set-up.
        if (times.pictureFrameMs < 0) {
            std::fprintf(stderr, "the tap did not open the page with its picture\n");
            return 2;
        }
        pictureFrames.push_back(times.pictureFrameMs);
        cpu.push_back(times.pictureFrameCpuMs);
        firstFrames.push_back(times.firstFrameMs);
        frames.push_back(times.frames);
        // Calls the root's QML function back(), which pops the page.
        QMetaObject::invokeMethod(w.window, "back");
        // Depth alone is not enough: busy stays true while the pop's transition runs, and its
        // frames would spill into the next tap's measurement.
        waitFor([&w] {
            return w.stack->property("depth").toInt() == 1 && !w.stack->property("busy").toBool();
        });
        settleAfterPop(w.window);
    }
    // One median per figure over all taps. With 20 taps it is the element at index 10 of the
    // sorted values, the eleventh smallest, so a single slow tap hardly moves it.
    std::printf("detail_reference_ms %.3f\ndetail_reference_cpu_ms %.3f\n"
                "detail_reference_first_frame_ms %.3f\n"
                "detail_reference_frames %.0f\n",
                median(pictureFrames), median(cpu), median(firstFrames), median(frames));
    return 0;
}
