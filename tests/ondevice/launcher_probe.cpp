// Preloaded into the launcher under test. Once the grid shows as many cards as
// CORVANE_PROBE_CARDS says (any number above 0 when unset) and a frame with them
// was drawn, it saves the window to the PNG named by CORVANE_PROBE_SHOT and
// writes one line to stderr:
//   probe: <cards> cards, window <width>x<height>, saved <file>
// It reads the window only; input, timers and the store stay the launcher's own.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

void save(QQuickWindow *window, int cards, const QString &file)
{
    const QImage image = window->grabWindow();
    const bool saved = image.save(file, "PNG");
    std::fprintf(stderr, "probe: %d cards, window %dx%d, %s %s\n", cards, window->width(),
                 window->height(), saved ? "saved" : "could not save", qPrintable(file));
}

void watch()
{
    const QString file = qEnvironmentVariable("CORVANE_PROBE_SHOT");
    if (file.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Polled from the event loop: the window and its grid appear after start-up.
    bool counted = false;
    const int wanted = qEnvironmentVariableIntValue("CORVANE_PROBE_CARDS", &counted);
    auto *poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(50);
    auto *last = new int(-1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, file, wanted, counted, last] {
        for (QWindow *top : QGuiApplication::topLevelWindows()) {
            auto *window = qobject_cast<QQuickWindow *>(top);
            QQuickItem *grid = window ? findItem(window->contentItem(), "entryGrid") : nullptr;
            const int cards = grid ? grid->property("count").toInt() : 0;
            if (grid && cards != *last) {
                *last = cards;
                std::fprintf(stderr, "probe: the grid has %d cards\n", cards);
            }
            if (!grid || !grid->isVisible() || (counted ? cards != wanted : cards == 0) ||
                !window->isExposed())
                continue;
            poll->stop();
            // The next frame drawn holds the cards; grab it on the GUI thread.
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [window, cards, file] {
                    QMetaObject::invokeMethod(
                        window,
                        [window, cards, file] {
                            static bool done = false;
                            if (!done) {
                                done = true;
                                save(window, cards, file);
                            }
                        },
                        Qt::QueuedConnection);
                },
                Qt::DirectConnection);
            window->update();
            return;
        }
    });
    poll->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watch)
