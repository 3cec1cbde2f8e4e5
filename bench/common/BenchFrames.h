#pragma once
// What the screen benchmarks and their reference programs share, so that both
// sides of a ratio start from the same idle window and show the same pictures.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTimer>

namespace corvane::bench {

// A PNG of the demo catalogue's picture size (320 × 200), not a flat colour.
inline QByteArray picturePng(int seed)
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

// Runs events until the window has drawn no frame for 30 ms (bounded), so
// that the next measurement does not start with a frame already scheduled:
// a frame that follows (a picture arriving, say) starts the platform's update
// timer early and would look cheaper than it is.
inline void waitUntilIdle(QQuickWindow *window)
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

} // namespace corvane::bench
