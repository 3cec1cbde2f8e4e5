#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <qqmlintegration.h>

namespace corvane {

// Sees every primary press in a window before any control does, so presses on
// buttons and fields count as activity too; `tapped` follows a completed tap
// that no control took (only a page background, or nothing, held it).
class ActivityDetector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)
public:
    explicit ActivityDetector(QObject *parent = nullptr) : QObject(parent) {}

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

signals:
    void windowChanged();
    void pressed();
    void tapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
    QPointF m_pressPos;
    bool m_tapPossible = false;
};

} // namespace corvane
