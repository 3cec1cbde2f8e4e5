#pragma once

#include <chrono>

// Every wait the launcher makes, in one place. They are variables only so that
// tests can shorten them; the product never changes them.
namespace corvane::durations {

using ms = std::chrono::milliseconds;

inline ms inactivityTimeout{15000}; // local mode quits after this long without input
inline ms connackTimeout{5000};     // per CONNECT attempt
inline ms subscribeSettle{1000};    // after subscribing, before the probe is scheduled
inline ms probeDelay{6000};         // then the architecture probe
inline ms authenticationWait{3000}; // between connect and publishing the credentials
inline ms sideNavNotice{2000};      // short green notices
inline ms errorDialogAutoClose{10000};
inline ms mdnsLookupTimeout{5000}; // per DNS-SD lookup
inline ms updateNotice{10000};
inline ms freshHomeAfterInstall{1000};
inline ms cartNotice{4000}; // info and warning notices of an installation request
inline ms drawerSlide{300};
inline ms reconnectRetry{1000};  // between reconnection attempts after a socket error
inline ms mqttHousekeeping{500}; // keep-alive bookkeeping while connected
inline ms errorBarVisible{4000}; // the device error bar
inline ms tunnelLogin{
    30000}; // an ssh of the reverse tunnels that has not returned by then is ended
// A download (catalogue, version, licence text) during which nothing arrived for
// this long has failed as if the connection broke. Slow but steady ones go on.
inline ms downloadStall{15000};

} // namespace corvane::durations
