/*
 * Puts a Qt face on the device topic table: QString topics are matched against its rows to find a
 * row or a payload limit, and its names are converted for subscribing.
 */
#include "services/DeviceTopics.h"

#include <QString>
#include <QStringList>

namespace corvane {

namespace {
QLatin1StringView latin1(std::string_view text)
{
    return QLatin1StringView(text.data(), qsizetype(text.size()));
}
} // namespace

const DeviceTopic *findDeviceTopic(const QString &topic)
{
    for (const DeviceTopic &row : deviceTopicTable) {
        const bool matches = row.match == TopicMatch::Exact ? topic == latin1(row.name)
                                                            : topic.startsWith(latin1(row.name));
        if (matches)
            return &row;
    }
    return nullptr;
}

std::int64_t payloadLimit(const QString &topic)
{
    const DeviceTopic *row = findDeviceTopic(topic);
    // The limit is read through the row's pointer on each call, so a lowered limit applies at
    // once.
    return row ? *row->limit : limits::deviceListOrMap;
}

QString topicName(std::string_view name)
{
    return latin1(name);
}

QString topicName(DeviceTopicId id)
{
    return latin1(deviceTopicName(id));
}

const QStringList &subscribedTopicNames()
{
    // Built on the first call; later calls return the same list.
    static const QStringList names = [] {
        QStringList list;
        for (const DeviceTopic &row : deviceTopicTable) {
            if (row.subscribed)
                list.append(topicName(row.name));
        }
        return list;
    }();
    return names;
}

} // namespace corvane
