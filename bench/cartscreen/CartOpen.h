#pragma once
// What the cart-screen benchmark and its reference share: the pictures, the
// tap, and the moment a pushed page counts as shown.

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTest>
#include <QTimer>

#include <functional>

namespace corvane::bench {

// Entries in the cart and rows of the reference page.
constexpr int kCartRows = 20;

// A picture of the demo catalogue's size (320 × 200), not a flat colour, as PNG.
inline QByteArray cartPicturePng(int seed)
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
    return png.data();
}

struct ShownPictures
{
    int shown = 0; // images inside the page and its clipping views
    int ready = 0;
};

// The images of `page` that lie in sight once the page is in place (clipping
// views cut them, the page's own slide-in does not), and how many are Ready.
inline void countShownPictures(QQuickItem *item, QQuickItem *page, QRectF sight, ShownPictures &out)
{
    if (!item->isVisible())
        return;
    const QRectF own = item->mapRectToItem(page, item->boundingRect());
    if (item->clip())
        sight = sight.intersected(own);
    if (sight.isEmpty())
        return;
    if (item->inherits("QQuickImage") && own.intersects(sight)) {
        ++out.shown;
        // QQuickImageBase::Ready
        if (item->property("status").toInt() == 1)
            ++out.ready;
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

// Runs events until the window has drawn no frame for 30 ms (bounded), so
// that a tap does not start with a frame already scheduled.
inline void runUntilIdle(QQuickWindow *window)
{
    for (int round = 0; round < 100; ++round) {
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
        QEventLoop loop;
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(counting);
        if (frames == 0)
            return;
    }
}

struct OpenTimes
{
    double tap = -1;        // the tap handled (the page made and pushed)
    double firstFrame = -1; // the first frame swapped after the press (maybe during the tap)
    double shown = -1;      // the first frame drawn with `page()`'s pictures all Ready
    int pictures = 0;       // pictures in sight in that frame
};

// A tap at `at`, timed to the swap of the first frame synchronised while the
// pushed page (`page()`, null until there is one) has all its pictures in
// sight Ready; the pictures come from an asynchronous provider, so that is a
// frame after the last one arrived. Milliseconds from the press.
inline OpenTimes tapToShownPage(QQuickWindow *window, QPoint at,
                                const std::function<QQuickItem *()> &page)
{
    OpenTimes times;
    QElapsedTimer clock;
    bool showing = false;
    int pictures = 0;
    const auto since = [&] { return double(clock.nsecsElapsed()) / 1e6; };
    const QMetaObject::Connection sync = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] {
            if (showing)
                return;
            QQuickItem *shownPage = page();
            if (!shownPage)
                return;
            const ShownPictures seen = shownPictures(shownPage);
            showing = seen.shown > 0 && seen.ready == seen.shown;
            pictures = seen.shown;
        },
        Qt::DirectConnection);
    const QMetaObject::Connection swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (times.firstFrame < 0)
                times.firstFrame = since();
            if (showing && times.shown < 0) {
                times.shown = since();
                times.pictures = pictures;
            }
        },
        Qt::DirectConnection);
    clock.start();
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    times.tap = since();
    runUntil([&] { return times.shown >= 0; });
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    return times;
}

} // namespace corvane::bench
