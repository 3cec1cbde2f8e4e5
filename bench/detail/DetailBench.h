#pragma once
// What the detail benchmark and its reference share: the content of the page
// (pictures, texts) and the clock from a tap to the first frame that shows the
// page's picture. Qt only, so that the reference does not link the launcher.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "BenchFrames.h"

#include <ctime>
#include <functional>

// Under callgrind (--collect-atstart=no), only the GUI thread's work from a
// tap to the frame with the picture is counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CORVANE_BENCH_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define CORVANE_BENCH_COLLECT() ((void)0)
#endif

namespace corvane::bench::detail {

using corvane::bench::picturePng;
using corvane::bench::waitUntilIdle;

inline QString summary(int i)
{
    return QStringLiteral("Entry %1 of the detail benchmark, with a two-line summary text").arg(i);
}

// Six paragraphs with a web and a mail address each, six without, and the
// empty one after the last line break.
inline QStringList descriptionParagraphs()
{
    QStringList paragraphs;
    for (int p = 0; p < 6; ++p) {
        paragraphs.append(
            QStringLiteral(
                "A paragraph of the kind the catalogue carries: what the container does, how it is "
                "set up and where to read more, at https://docs.corvane.example/guide/%1 or by "
                "mail "
                "to support@corvane.example. The web page is http://<ip>:8080/ once installed.")
                .arg(p));
        paragraphs.append(
            QStringLiteral("A plain paragraph without any address, several lines long when the "
                           "window is narrow, describing options and limits in some detail."));
    }
    paragraphs.append(QString());
    return paragraphs;
}

inline const QStringList &categories()
{
    static const QStringList names{QStringLiteral("bench"), QStringLiteral("graphics"),
                                   QStringLiteral("web")};
    return names;
}

// CPU time of the calling thread, in milliseconds: on a shared machine it
// varies less than the wall clock.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// After a page was popped: deletes it now (it goes with deleteLater, which the
// nested event loops of a benchmark leave for later: the next tap would pay
// for it), then waits for an idle window.
inline void settleAfterPop(QQuickWindow *window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitUntilIdle(window);
}

struct TapTimes
{
    double firstFrameMs = -1;      // to the first frame after the tap
    double pictureFrameMs = -1;    // to the first frame that drew the picture
    double pictureFrameCpuMs = -1; // the same in this thread's CPU time
    int frames = 0;                // frames up to that one
};

// Taps `at` and runs events until a frame has been drawn in which `picture()`
// (the opened page's Image, or null before the page exists) had its image:
// its status was Image.Ready when the frame synchronised. At most 10 s.
inline TapTimes tapToPictureFrame(QQuickWindow *window, QPointF at,
                                  const std::function<QQuickItem *()> &picture)
{
    constexpr int kReady = 1; // QQuickImageBase::Ready
    TapTimes times;
    QElapsedTimer clock;
    double cpuStart = 0;
    bool ready = false;
    QEventLoop loop;
    // The basic render loop synchronises on this thread.
    const QMetaObject::Connection sync = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] {
            const QQuickItem *image = picture();
            ready = image && image->property("status").toInt() == kReady;
        },
        Qt::DirectConnection);
    const QMetaObject::Connection swap =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            ++times.frames;
            if (times.firstFrameMs < 0)
                times.firstFrameMs = ms;
            if (ready && times.pictureFrameMs < 0) {
                times.pictureFrameMs = ms;
                times.pictureFrameCpuMs = threadCpuMs() - cpuStart;
                CORVANE_BENCH_COLLECT();
                loop.quit();
            }
        });
    clock.start();
    cpuStart = threadCpuMs();
    CORVANE_BENCH_COLLECT();
    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
    if (times.pictureFrameMs < 0) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    return times;
}

} // namespace corvane::bench::detail
