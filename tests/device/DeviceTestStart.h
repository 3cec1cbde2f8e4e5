#pragma once

#include "MosquittoBroker.h"
#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

#include <chrono>

// How the device tests that talk to a broker begin: the default configuration,
// waits short enough for a test, and a broker of their own. The probe's delay is
// the one wait they choose.
inline bool startDeviceTest(MosquittoBroker &broker, std::chrono::milliseconds probeDelay)
{
    using namespace std::chrono_literals;
    corvane::setAppConfig(corvane::Configmodel{});
    corvane::durations::subscribeSettle = 50ms;
    corvane::durations::probeDelay = probeDelay;
    corvane::durations::authenticationWait = 300ms;
    return broker.start();
}

// Points a store's link at the test's broker on this machine.
inline void useBroker(corvane::ContainerService &link, const MosquittoBroker &broker)
{
    link.setBrokerPort(broker.port());
    link.setIp(QStringLiteral("127.0.0.1"));
}
