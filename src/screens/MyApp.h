#pragma once

#include "providers/ContainerProvider.h"

#include <QObject>
#include <QTimer>
#include <qqmlintegration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace corvane {

// Root of the application: owns the store for the life of the window and runs
// the inactivity timer that ends the process in local mode.
class MyApp : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(MyApp)
    Q_PROPERTY(corvane::ContainerProvider *containerProvider READ containerProvider CONSTANT FINAL)
public:
    using ExitHandler = std::function<void(int)>;

    explicit MyApp(QObject *parent = nullptr);
    ~MyApp() override;

    // The root set with setQmlApp, owned by C++ (Singletons.cpp).
    static MyApp *create(QQmlEngine *, QJSEngine *);

    ContainerProvider *containerProvider() const { return m_containerProvider.get(); }

    // Any user activity: a press anywhere, a tap nothing took, typing in the device panel.
    Q_INVOKABLE void _resetTimer();
    void _startTimer();
    bool timerActive() const { return m_timer.isActive(); }

    // How expiry ends the process; tests catch it instead.
    void setExitHandler(ExitHandler handler) { m_exit = std::move(handler); }

private:
    void _userEvent();
    void onTimerExpired();

    std::unique_ptr<ContainerProvider> m_containerProvider;
    QTimer m_timer;
    ExitHandler m_exit;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace corvane
