// What the device connection reports: device messages filed into their
// fields, and the connection going up or down.
#include "providers/Device.h"

#include "providers/Notices.h"

#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "services/DeviceTopics.h"
#include "services/DeviceWire.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"
#include "utils/Limits.h"

#include <boost/json.hpp>

#include <QLoggingCategory>
#include <QSet>

namespace corvane {

Q_LOGGING_CATEGORY(lcDeviceMessages, "corvane.device")

namespace json = boost::json;

namespace {

// A payload of another form than the device protocol gives: the field keeps
// its value and the topic is named once.
void reportBadPayload(const QString &topic)
{
    qCDebug(lcDeviceMessages).noquote() << "Ignored malformed payload on" << topic;
}

QVariantList ipEntries(const json::object &addresses)
{
    QVariantList entries;
    for (const auto &member : addresses) {
        entries.append(
            QVariantMap{{QStringLiteral("name"),
                         QString::fromUtf8(member.key().data(), qsizetype(member.key().size()))},
                        {QStringLiteral("value"), wire::toVariant(member.value())}});
    }
    return entries;
}

QVariantMap jsonMap(const json::object &object)
{
    return wire::toVariant(json::value(object)).toMap();
}

// First occurrences in order; a set keeps it linear in the number of texts.
QStringList firstOccurrences(const QStringList &texts)
{
    QStringList unique;
    QSet<QString> seen;
    seen.reserve(texts.size());
    for (const QString &text : texts) {
        const qsizetype before = seen.size();
        seen.insert(text);
        if (seen.size() != before)
            unique.append(text);
    }
    return unique;
}

} // namespace

namespace {

// Online may be missing or null (offline); an authentication answer needs its flag.
bool hasExpectedMembers(DeviceTopicId id, const json::object &object)
{
    if (id == DeviceTopicId::Online) {
        const json::value *member = object.if_contains("online");
        return !member || member->is_null() || member->is_bool();
    }
    if (id == DeviceTopicId::Authenticate) {
        const json::value *member = object.if_contains("authenticated");
        return member && member->is_bool();
    }
    return true;
}

// Whether a payload has the form its topic gives: a state topic's newer message
// only stands for a waiting one when it would take effect itself.
bool isWellFormed(const DeviceTopic &row, const QString &message)
{
    switch (row.payload) {
    case PayloadKind::Text:
        return true;
    case PayloadKind::TextArray:
        return wire::textArray(message).has_value();
    case PayloadKind::JsonObject:
        break;
    }
    const auto object = wire::object(message);
    return object && hasExpectedMembers(row.id, *object);
}

// Event topics: every message counts, none stands for the ones before it.
bool isEventTopic(DeviceTopicId id)
{
    return id == DeviceTopicId::Errors || id == DeviceTopicId::Probe;
}

} // namespace

void Device::receive(const QString &topic, const QString &message)
{
    // The newest well-formed payload of a state topic replaces the one still waiting:
    // a burst costs one update per topic and turn of the event loop, not one per message.
    const DeviceTopic *row = findDeviceTopic(topic);
    const bool folds = row && !isEventTopic(row->id) && message.size() <= payloadLimit(topic) &&
                       isWellFormed(*row, message);
    if (folds) {
        for (PendingMessage &pending : m_pending) {
            if (pending.folds && pending.topic == topic) {
                pending.message = message;
                return;
            }
        }
    }
    m_pending.append({topic, message, folds});
    if (!m_applyQueued) {
        m_applyQueued = true;
        QMetaObject::invokeMethod(this, &Device::applyPending, Qt::QueuedConnection);
    }
}

void Device::applyPending()
{
    m_applyQueued = false;
    // What a handler leads to waits for the next turn.
    const QList<PendingMessage> pending = std::exchange(m_pending, {});
    for (const PendingMessage &message : pending)
        onMessage(message.topic, message.message);
}

void Device::onMessage(const QString &topic, const QString &message)
{
    const DeviceTopic *row = findDeviceTopic(topic);
    if (message.size() > payloadLimit(topic)) {
        qCDebug(lcDeviceMessages).noquote()
            << "Ignored payload of" << message.size() << "bytes on" << topic;
    } else if (row) {
        switch (row->payload) {
        case PayloadKind::Text:
            fileText(row->id, message);
            break;
        case PayloadKind::TextArray:
            if (const auto texts = wire::textArray(message))
                fileTexts(row->id, *texts);
            else
                reportBadPayload(topic);
            break;
        case PayloadKind::JsonObject:
            if (const auto object = wire::object(message);
                object && hasExpectedMembers(row->id, *object))
                fileObject(row->id, *object);
            else
                reportBadPayload(topic);
            break;
        }
    }
    emit messageFiled(topic);
    emit notified();
}

void Device::fileText(DeviceTopicId id, const QString &message)
{
    switch (id) {
    case DeviceTopicId::Arch:
        assign(m_deviceArch, message, &Device::deviceArchChanged);
        assign(m_deviceArchitectures, QStringList{message}, &Device::deviceArchitecturesChanged);
        emit architectureReported();
        break;
    case DeviceTopicId::Version:
        assign(m_deviceVersion, message, &Device::deviceVersionChanged);
        break;
    case DeviceTopicId::Probe:
        // The probe, about 7 s after the connection came up.
        if (m_deviceArch.isEmpty())
            m_notices.showErrorDialog();
        break;
    case DeviceTopicId::Replication:
        assign(m_replicationRunning, message == QLatin1String("running"),
               &Device::replicationRunningChanged);
        break;
    case DeviceTopicId::ReplicationSource:
        assign(m_replicationSource, message, &Device::replicationSourceChanged);
        break;
    case DeviceTopicId::ReplicationEnabled:
        assign(m_replicationEnabled, message == QLatin1String("true"),
               &Device::replicationEnabledChanged);
        break;
    default:
        break;
    }
}

void Device::fileTexts(DeviceTopicId id, const QStringList &texts)
{
    switch (id) {
    case DeviceTopicId::Installed:
        assign(m_installedContainers, texts, &Device::installedContainersChanged);
        break;
    case DeviceTopicId::Running:
        assign(m_runningContainers, texts, &Device::runningContainersChanged);
        break;
    case DeviceTopicId::Capabilities:
        assign(m_deviceCapabilities, texts, &Device::deviceCapabilitiesChanged);
        break;
    case DeviceTopicId::Locked:
        assign(m_lockedContainers, texts, &Device::lockedContainersChanged);
        break;
    case DeviceTopicId::ScreensAvailable:
        assign(m_screensAvailable, texts, &Device::screensAvailableChanged);
        break;
    case DeviceTopicId::Errors:
        m_notices.displayErrors(firstOccurrences(texts));
        break;
    case DeviceTopicId::Processing: {
        QStringList names;
        for (const QString &text : texts)
            names.append(text.section(QLatin1Char(':'), 0, 0));
        assign(m_processingContainers, names, &Device::processingContainersChanged);
        break;
    }
    default:
        break;
    }
}

void Device::fileObject(DeviceTopicId id, const json::object &object)
{
    switch (id) {
    case DeviceTopicId::Ip:
        assign(m_deviceIpAddresses, ipEntries(object), &Device::deviceIpAddressesChanged);
        break;
    case DeviceTopicId::ScreensSettings:
        assign(m_screensSettings, jsonMap(object), &Device::screensSettingsChanged);
        break;
    case DeviceTopicId::Online: {
        // Missing or null counts as offline.
        const json::value *member = object.if_contains("online");
        assign(m_online, member && member->is_bool() && member->get_bool(), &Device::onlineChanged);
        debugLine(QStringLiteral("Online : ") + boolText(m_online));
        break;
    }
    case DeviceTopicId::Authenticate:
        assign(m_authenticated, object.at("authenticated").get_bool(),
               &Device::authenticatedChanged);
        break;
    default:
        break;
    }
}

void Device::onConnectingStatusChanged(bool value)
{
    applyPending(); // what the device said came before the connection changed
    debugLine(QStringLiteral("Connecting status : ") + boolText(value));
    // Reports take effect in arrival order, each after the report that made it has returned.
    m_statusLock.synchronized([this, value] {
        assign(m_connecting, value, &Device::connectingChanged);
        emit notified();
    });
}

void Device::onConnectionStatusChanged(bool value)
{
    applyPending();
    assign(m_connected, value, &Device::connectedChanged);
    if (!value)
        assign(m_authenticated, false, &Device::authenticatedChanged);
    // `online` is the last value the device reported, false before its first report.
    if (value && !m_online && appConfig().autoReverseTunnel)
        createReverseTunnel();
    emit notified();
}

} // namespace corvane
