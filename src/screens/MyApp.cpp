#include "MyApp.h"

#include "models/ConfigModel.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"
#include "utils/UserEvent.h"

#include <QCoreApplication>

namespace corvane {

MyApp::MyApp(QObject *parent)
    : QObject(parent), m_exit([](int code) { QCoreApplication::exit(code); })
{
    // The global event outlives us; the flag keeps a late raise harmless.
    userEvent().subscribe([alive = std::weak_ptr<bool>(m_alive), this] {
        if (!alive.expired())
            _userEvent();
    });
    m_containerProvider = std::make_unique<ContainerProvider>();

    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    connect(&m_timer, &QTimer::timeout, this, &MyApp::onTimerExpired);
    _startTimer();
}

MyApp::~MyApp()
{
    m_timer.stop();
}

void MyApp::_startTimer()
{
    m_timer.start(durations::inactivityTimeout);
}

void MyApp::_resetTimer()
{
    debugLine(QStringLiteral("Reset Timer"));
    _startTimer();
}

void MyApp::_userEvent()
{
    _resetTimer();
}

void MyApp::onTimerExpired()
{
    if (appConfig().isLocal)
        m_exit(0);
}

} // namespace corvane
