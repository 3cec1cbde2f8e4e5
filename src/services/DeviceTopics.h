#pragma once

#include "utils/Limits.h"

#include <array>
#include <cstdint>
#include <string_view>

// The device's MQTT topics in one place. Plain C++ so that the simulator, which
// has no Qt, plays the device from the same table the launcher reads it with.

#ifdef QT_CORE_LIB
#include <QString>
#include <QStringList>
#endif

namespace corvane {

// Which of the store's handlers files a message.
enum class DeviceTopicId {
    Ip,
    Online,
    Authenticate,
    Installed,
    Running,
    Arch,
    Version,
    Errors,
    Capabilities,
    Processing,
    Locked,
    Replication,
    ScreensAvailable,
    ScreensSettings,
    ReplicationSource,
    ReplicationEnabled,
    Probe, // not a publication: the link's check, after connecting, that the device spoke
};

enum class PayloadKind {
    Text,       // the payload itself: a word, a path, a flag
    TextArray,  // a JSON array of texts
    JsonObject, // a JSON object
};

// Prefix rows also take a topic that carries more after the name; exact rows only the name.
enum class TopicMatch { Prefix, Exact };

struct DeviceTopic
{
    DeviceTopicId id;
    std::string_view name;
    TopicMatch match;
    PayloadKind payload;
    const std::int64_t *limit; // a variable: tests lower it
    bool subscribed;           // the probe is made up by the link, never subscribed

    constexpr bool matches(std::string_view topic) const
    {
        return match == TopicMatch::Exact ? topic == name : topic.starts_with(name);
    }
};

namespace topics {
// Every device topic lives under it; a message there runs the status pass.
inline constexpr std::string_view root = "/corvane/";
inline constexpr std::string_view probe = "null";

// Commands, published by the launcher.
inline constexpr std::string_view install = "/corvane/install";
inline constexpr std::string_view remove = "/corvane/remove";
inline constexpr std::string_view start = "/corvane/start";
inline constexpr std::string_view stop = "/corvane/stop";
inline constexpr std::string_view screens = "/corvane/screens";
inline constexpr std::string_view replicate = "/corvane/replicate";
inline constexpr std::string_view authenticate = "/corvane/authenticate";
inline constexpr std::array commands{install, remove,    start,       stop,
                                     screens, replicate, authenticate};
} // namespace topics

// The state topics in subscription order, then the probe. No row matches another
// row's name, so at most one row matches any topic and the order decides nothing.
inline constexpr std::array<DeviceTopic, 17> deviceTopicTable{{
    {DeviceTopicId::Ip, "/corvane/_ip", TopicMatch::Prefix, PayloadKind::JsonObject,
     &limits::deviceListOrMap, true},
    {DeviceTopicId::Online, "/corvane/_online", TopicMatch::Prefix, PayloadKind::JsonObject,
     &limits::deviceShortText, true},
    {DeviceTopicId::Authenticate, "/corvane/_authenticate", TopicMatch::Prefix,
     PayloadKind::JsonObject, &limits::deviceShortText, true},
    {DeviceTopicId::Installed, "/corvane/_installed", TopicMatch::Prefix, PayloadKind::TextArray,
     &limits::deviceListOrMap, true},
    {DeviceTopicId::Running, "/corvane/_running", TopicMatch::Prefix, PayloadKind::TextArray,
     &limits::deviceListOrMap, true},
    {DeviceTopicId::Arch, "/corvane/_arch", TopicMatch::Prefix, PayloadKind::Text,
     &limits::deviceShortText, true},
    {DeviceTopicId::Version, "/corvane/_version", TopicMatch::Prefix, PayloadKind::Text,
     &limits::deviceShortText, true},
    {DeviceTopicId::Errors, "/corvane/_errors", TopicMatch::Prefix, PayloadKind::TextArray,
     &limits::deviceListOrMap, true},
    {DeviceTopicId::Capabilities, "/corvane/_capabilities", TopicMatch::Prefix,
     PayloadKind::TextArray, &limits::deviceListOrMap, true},
    {DeviceTopicId::Processing, "/corvane/_processing", TopicMatch::Prefix, PayloadKind::TextArray,
     &limits::deviceListOrMap, true},
    {DeviceTopicId::Locked, "/corvane/_locked", TopicMatch::Prefix, PayloadKind::TextArray,
     &limits::deviceListOrMap, true},
    {DeviceTopicId::Replication, "/corvane/_replication", TopicMatch::Exact, PayloadKind::Text,
     &limits::deviceShortText, true},
    {DeviceTopicId::ScreensAvailable, "/corvane/_screens_available", TopicMatch::Exact,
     PayloadKind::TextArray, &limits::deviceListOrMap, true},
    {DeviceTopicId::ScreensSettings, "/corvane/_screens_settings", TopicMatch::Exact,
     PayloadKind::JsonObject, &limits::deviceListOrMap, true},
    {DeviceTopicId::ReplicationSource, "/corvane/_replication_source", TopicMatch::Exact,
     PayloadKind::Text, &limits::deviceShortText, true},
    {DeviceTopicId::ReplicationEnabled, "/corvane/_replication_enabled", TopicMatch::Exact,
     PayloadKind::Text, &limits::deviceShortText, true},
    {DeviceTopicId::Probe, topics::probe, TopicMatch::Prefix, PayloadKind::Text,
     &limits::deviceListOrMap, false},
}};

// The row that handles `topic`, or null for a topic no handler takes.
constexpr const DeviceTopic *findDeviceTopic(std::string_view topic)
{
    for (const DeviceTopic &row : deviceTopicTable) {
        if (row.matches(topic))
            return &row;
    }
    return nullptr;
}

constexpr std::string_view deviceTopicName(DeviceTopicId id)
{
    for (const DeviceTopic &row : deviceTopicTable) {
        if (row.id == id)
            return row.name;
    }
    return {};
}

#ifdef QT_CORE_LIB
// ---- for the launcher's Qt side (DeviceTopics.cpp) ----
const DeviceTopic *findDeviceTopic(const QString &topic);
// What a payload on `topic` may hold at most; topics without a row take the larger
// limit. Anyone on the device's network can publish, so a payload beyond it is a
// fault, not the device's state.
std::int64_t payloadLimit(const QString &topic);
QString topicName(std::string_view name);
QString topicName(DeviceTopicId id);
// The state topics, in subscription order.
const QStringList &subscribedTopicNames();
#endif

} // namespace corvane
