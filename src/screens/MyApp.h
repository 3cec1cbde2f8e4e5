#pragma once

#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "services/ServiceDiscovery.h"
#include "utils/UserEvent.h"

#include <QObject>
#include <QTimer>
#include <qqmlintegration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace corvane {

// Root of the application: owns the device link, discovery, user activity and
// the store for the life of the window, and runs the inactivity timer that ends
// the process in local mode.
class MyApp : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(MyApp)
    Q_PROPERTY(corvane::ContainerProvider *containerProvider READ containerProvider CONSTANT FINAL)
public:
    using ExitHandler = std::function<void(int)>;

    // Takes over `containerService` when given one (start-up makes it early, to
    // connect and fetch the catalogue while the window is built); otherwise makes
    // its own and connects it as the configuration asks.
    explicit MyApp(std::unique_ptr<ContainerService> containerService = {},
                   QObject *parent = nullptr);
    ~MyApp() override;

    // The root given with provideSingletons, owned by C++ (Singletons.cpp).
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

    // Declared before the store: they outlive it.
    std::unique_ptr<ContainerService> m_containerService;
    ServiceDiscovery m_discovery;
    UserEvent m_userEvent;
    std::unique_ptr<ContainerProvider> m_containerProvider;
    QTimer m_timer;
    ExitHandler m_exit;
};

} // namespace corvane
