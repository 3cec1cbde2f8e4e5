#include "MyApp.h"

#include "models/ConfigModel.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"

#include <QCoreApplication>

namespace corvane {

MyApp::MyApp(std::unique_ptr<ContainerService> containerService, QObject *parent)
    : QObject(parent), m_containerService(std::move(containerService)),
      m_exit([](int code) { QCoreApplication::exit(code); })
{
    if (!m_containerService) {
        m_containerService = std::make_unique<ContainerService>();
        m_containerService->connectAsConfigured();
    }
    connect(&m_userEvent, &UserEvent::raised, this, &MyApp::_userEvent);
    // The store hears of a start-up attempt only when it ends: it listens from here on.
    m_containerProvider =
        std::make_unique<ContainerProvider>(*m_containerService, m_discovery, m_userEvent);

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
