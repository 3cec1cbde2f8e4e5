/*
 * Watches one window through an event filter and turns its input into signals. A left press stores
 * its position and arms a tap; the release disarms it and reports the tap only if the pointer
 * stayed near and no control holds it. Events then go on to the base filter, so controls still
 * receive them.
 */
#include "ActivityDetector.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QStyleHints>
#include <QTouchEvent>

namespace corvane {

void ActivityDetector::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

namespace {
// Pages and panes take presses only so that they do not fall through; a tap
// they hold is a tap on the background.
bool isBackground(QObject *grabber, QQuickWindow *window)
{
    return !grabber || grabber == window->contentItem() || grabber->inherits("QQuickPane");
}
} // namespace

bool ActivityDetector::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressPos = mouse->scenePosition();
            m_tapPossible = true;
            emit pressed();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_tapPossible)
            break;
        m_tapPossible = false;
        // The comparison is strict: with a drag distance of 10, moving 6 across and 3 down gives 9
        // and still counts, 6 and 4 gives 10 and does not.
        const bool still = (mouse->scenePosition() - m_pressPos).manhattanLength() <
                           QGuiApplication::styleHints()->startDragDistance();
        // The filter runs before the window handles the release, so the grabber can still be read
        // here.
        if (still && isBackground(mouse->exclusiveGrabber(mouse->point(0)), m_window))
            emit tapped();
        break;
    }
    case QEvent::TouchBegin:
        emit pressed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
