#include "WindowSetup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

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

bool xServerRendersDirect(xcb_connection_t *connection)
{
    // Mesa renders direct through DRI3 or, on older servers, DRI2; NVIDIA's
    // own driver through its GLX extension. All three asked in one round trip.
    static const char *const extensions[] = {"DRI3", "DRI2", "NV-GLX"};
    xcb_query_extension_cookie_t cookies[std::size(extensions)];
    for (std::size_t i = 0; i < std::size(extensions); ++i)
        cookies[i] =
            xcb_query_extension(connection, uint16_t(std::strlen(extensions[i])), extensions[i]);
    bool direct = false;
    for (const xcb_query_extension_cookie_t &cookie : cookies) {
        xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
        direct = direct || (reply && reply->present);
        std::free(reply);
    }
    return direct;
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

void chooseSceneRenderer()
{
    // An X server without direct rendering (Xvfb, a remote display) leaves
    // OpenGL to a CPU rasterizer, which draws the whole window on every frame
    // and compiles its shaders before the first one; the software renderer
    // repaints only what changed. Asking the server costs one round trip,
    // where loading the GL driver to ask it would cost a tenth of a second.
    // Without OpenGL at all Qt Quick picks the software renderer by itself.
    // Qt's own switch, when someone set it, still decides.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    if (!xServerRendersDirect(x11->connection()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace corvane
