#pragma once

#include "models/ConfigModel.h"

class QQuickWindow;

namespace corvane {

// Full-screen preparation: with `fullScreen` the window is brought to a plain
// 800 x 480 full-screen state once it can be shown; otherwise nothing changes.
void configureWindows(QQuickWindow *window, const Configmodel &config);

} // namespace corvane
