#include "WindowSetup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

namespace corvane {

namespace {
void showSequence(QQuickWindow *window)
{
    if (window->visibility() == QWindow::FullScreen || window->visibility() == QWindow::Maximized ||
        window->visibility() == QWindow::Minimized)
        window->showNormal();
    window->resize(800, 480);
    window->showFullScreen();
}
} // namespace

void configureWindows(QQuickWindow *window, const Configmodel &config)
{
    if (!config.fullScreen)
        return;
    // Landscape is the only orientation of a desktop window; asking for it has no effect here.
    const auto show = [window] {
        if (window->isExposed())
            showSequence(window);
        else
            QTimer::singleShot(0, window, [window] { showSequence(window); });
    };
    if (config.windowManagerWait && !QGuiApplication::primaryScreen())
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, window, show,
                         Qt::SingleShotConnection);
    else
        show();
}

} // namespace corvane
