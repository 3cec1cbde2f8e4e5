#pragma once
// What the cart-screen benchmark and its reference share: the pictures, the
// tap, and the moment a pushed page counts as shown.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaProperty>
#include <QMetaType>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTest>
#include <QTimer>

#include <valgrind/callgrind.h>

#include "BenchFrames.h"
#include "BenchStats.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace corvane::bench {

// Entries in the cart and rows of the reference page.
constexpr int kCartRows = 20;

struct ShownPictures
{
    int shown = 0; // images inside the page and its clipping views
    int ready = 0;
};

// Qt Quick's Image type and its status property, looked up once.
struct ImageType
{
    const QMetaObject *meta = nullptr;
    QMetaProperty status;

    static const ImageType &get()
    {
        static const ImageType type = [] {
            ImageType t;
            t.meta = QMetaType::fromName("QQuickImage*").metaObject();
            if (t.meta)
                t.status = t.meta->property(t.meta->indexOfProperty("status"));
            return t;
        }();
        return type;
    }
};

// The images of `page` that lie in sight once the page is in place (clipping
// views cut them, the page's own slide-in does not), and how many are Ready.
inline void countShownPictures(QQuickItem *item, QQuickItem *page, QRectF sight, ShownPictures &out)
{
    if (!item->isVisible())
        return;
    const ImageType &image = ImageType::get();
    const bool isImage = item->metaObject()->inherits(image.meta);
    if (item->clip() || isImage) {
        const QRectF own = item->mapRectToItem(page, item->boundingRect());
        if (item->clip())
            sight = sight.intersected(own);
        if (sight.isEmpty())
            return;
        if (isImage && own.intersects(sight)) {
            ++out.shown;
            // QQuickImageBase::Ready
            if (image.status.read(item).toInt() == 1)
                ++out.ready;
        }
    }
    for (QQuickItem *child : item->childItems())
        countShownPictures(child, page, sight, out);
}

inline ShownPictures shownPictures(QQuickItem *page)
{
    ShownPictures out;
    countShownPictures(page, page, QRectF(0, 0, page->width(), page->height()), out);
    return out;
}

// Runs events until `done`, at most `timeoutMs`.
inline void runUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct OpenTimes
{
    double tap = -1;        // the tap handled: the page made and pushed
    double polished = -1;   // the first frame with the page: polished (the views' delegates made)
    double synced = -1;     // ... synchronised
    double rendered = -1;   // ... rendered
    double firstFrame = -1; // ... swapped
    double shown = -1;      // the first frame drawn with the page's pictures all Ready
    int pictures = 0;       // pictures in sight in that frame
};

// The current item of `stack` when it is named `pageName`, else null.
inline QQuickItem *pageOf(QQuickItem *stack, const QString &pageName)
{
    auto *page = stack->property("currentItem").value<QQuickItem *>();
    return page && page->objectName() == pageName ? page : nullptr;
}

// A tap at `at`, timed to the swap of the first frame synchronised while the
// page `stack` pushed (named `pageName`) has all its pictures in sight Ready;
// the pictures come from an asynchronous provider, so that is a frame after
// the last one arrived. Milliseconds from the press. Under callgrind
// (--collect-atstart=no) the `counted` taps are collected up to that first frame.
inline OpenTimes tapToShownPage(QQuickWindow *window, QPoint at, QQuickItem *stack,
                                const QString &pageName, bool counted)
{
    OpenTimes times;
    QElapsedTimer clock;
    bool showing = false;
    int pictures = 0;
    bool collecting = counted;
    const auto since = [&] { return double(clock.nsecsElapsed()) / 1e6; };
    const auto frameOfPage = [&] { return times.tap >= 0 && times.firstFrame < 0; };
    QList<QMetaObject::Connection> connections;
    connections << QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] {
            if (frameOfPage())
                times.polished = since();
            if (showing)
                return;
            QQuickItem *page = pageOf(stack, pageName);
            if (!page)
                return;
            const ShownPictures seen = shownPictures(page);
            showing = seen.shown > 0 && seen.ready == seen.shown;
            pictures = seen.shown;
        },
        Qt::DirectConnection);
    connections << QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [&] {
            if (frameOfPage())
                times.synced = since();
        },
        Qt::DirectConnection);
    connections << QObject::connect(
        window, &QQuickWindow::afterRendering, window,
        [&] {
            if (frameOfPage())
                times.rendered = since();
        },
        Qt::DirectConnection);
    connections << QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (frameOfPage()) {
                times.firstFrame = since();
                // Callgrind counts the page's making and its first frame: the
                // frames after it depend on when the pictures arrive.
                if (collecting) {
                    CALLGRIND_TOGGLE_COLLECT;
                    collecting = false;
                }
            }
            if (showing && times.shown < 0) {
                times.shown = since();
                times.pictures = pictures;
            }
        },
        Qt::DirectConnection);
    if (collecting)
        CALLGRIND_TOGGLE_COLLECT;
    // As the platform delivers a tap; QTest::mouseClick would also run
    // events, and a frame could come before the release is timed.
    static ulong timestamp = 0;
    timestamp += 1000; // never a double click
    const QPointF global = window->mapToGlobal(QPointF(at));
    clock.start();
    qt_handleMouseEvent(window, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, {}, int(timestamp));
    qt_handleMouseEvent(window, QPointF(at), global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, {}, int(timestamp + 50));
    times.tap = since();
    runUntil([&] { return times.shown >= 0; });
    if (collecting)
        CALLGRIND_TOGGLE_COLLECT;
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
    return times;
}

// The taps of a run: their phases' medians go to stderr.
struct OpenStats
{
    std::vector<double> tap, polished, synced, rendered, firstFrame, shown;
    int pictures = 0;

    void add(const OpenTimes &times)
    {
        tap.push_back(times.tap);
        polished.push_back(times.polished);
        synced.push_back(times.synced);
        rendered.push_back(times.rendered);
        firstFrame.push_back(times.firstFrame);
        shown.push_back(times.shown);
        pictures = times.pictures;
    }
    void print() const
    {
        std::fprintf(stderr, "taps (ms to the first frame / to the frame shown):");
        for (std::size_t i = 0; i < shown.size(); ++i)
            std::fprintf(stderr, " %.1f/%.1f", firstFrame[i], shown[i]);
        std::fprintf(stderr, "\n");
        std::fprintf(stderr,
                     "medians of %d taps (ms from the press): handled %.1f; first frame polished "
                     "%.1f, synchronised %.1f, rendered %.1f, swapped %.1f; shown with %d pictures "
                     "%.1f\n",
                     int(shown.size()), median(tap), median(polished), median(synced),
                     median(rendered), median(firstFrame), pictures, median(shown));
    }
};

} // namespace corvane::bench
