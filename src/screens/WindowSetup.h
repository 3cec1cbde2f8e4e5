#pragma once

#include "models/ConfigModel.h"

class QQuickWindow;

namespace corvane {

// Full-screen preparation: with `fullScreen` the window is brought to a plain
// 800 x 480 full-screen state once it can be shown; otherwise nothing changes.
void configureWindows(QQuickWindow *window, const Configmodel &config);

// Picks Qt Quick's software renderer when OpenGL would rasterize on the CPU:
// an X server without direct rendering (Xvfb, a remote display). Call after
// the application object and before the first window.
void chooseSceneRenderer();

} // namespace corvane
