// The store's handlers for what the device connection reports: device
// messages, the connection going up or down, and the device's notices.
#include "providers/ContainerProvider.h"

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

// Each call adds a further set of connections, so a second call would make every report be handled
// twice.
void ContainerProvider::registerDeviceHandlers()
{
    connect(m_containerService, &ContainerService::messageReceived, this,
            &ContainerProvider::onMessage);
    connect(m_containerService, &ContainerService::connectedChanged, this,
            &ContainerProvider::onConnectionStatusChanged);
    connect(m_containerService, &ContainerService::connectingChanged, this,
            &ContainerProvider::onConnectingStatusChanged);
}

namespace {

// A payload of another form than the device protocol gives: the field keeps
// its value and the topic is named once.
void reportBadPayload(const QString &topic)
{
    qCDebug(lcDeviceMessages).noquote() << "Ignored malformed payload on" << topic;
}

// The result is a list of name and value maps, not one map, so the addresses keep the order in
// which the object yields them; a QVariantMap would sort them by key.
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

} // namespace

// Stores what one device message says in the field for its topic, with assign() given the signal
// that belongs to the field. Afterwards the container statuses and cart facts are brought up to
// date if their inputs changed.
void ContainerProvider::onMessage(const QString &topic, const QString &message)
{
    // The text array is read as a whole before the field is touched, so a malformed payload cannot
    // leave a half-updated list.
    const auto textList = [&](QStringList &field, void (ContainerProvider::*changed)()) {
        if (const auto texts = wire::textArray(message))
            assign(field, *texts, changed);
        else
            reportBadPayload(topic);
    };

    // This is null for a topic outside the table; such a message sets no field but still reaches
    // the steps after the switch. The size limit is tested first, so an oversized payload is never
    // parsed.
    const DeviceTopic *row = findDeviceTopic(topic);
    if (message.size() > payloadLimit(topic)) {
        qCDebug(lcDeviceMessages).noquote()
            << "Ignored payload of" << message.size() << "bytes on" << topic;
    } else if (row) {
        switch (row->id) {
        case DeviceTopicId::Installed:
            textList(m_installedContainers, &ContainerProvider::installedContainersChanged);
            break;
        case DeviceTopicId::Running:
            textList(m_runningContainers, &ContainerProvider::runningContainersChanged);
            break;
        case DeviceTopicId::Capabilities:
            textList(m_deviceCapabilities, &ContainerProvider::deviceCapabilitiesChanged);
            break;
        case DeviceTopicId::Ip:
            if (const auto addresses = wire::object(message))
                assign(m_deviceIpAddresses, ipEntries(*addresses),
                       &ContainerProvider::deviceIpAddressesChanged);
            else
                reportBadPayload(topic);
            break;
        case DeviceTopicId::Online: {
            const auto object = wire::object(message);
            const json::value *member = object ? object->if_contains("online") : nullptr;
            // {"online":true} gives true, {} and {"online":null} give false, and {"online":"yes"}
            // is malformed and leaves the old value.
            if (!object || (member && !member->is_null() && !member->is_bool())) {
                reportBadPayload(topic);
            } else {
                // Missing or null counts as offline.
                const bool online = member && member->is_bool() && member->get_bool();
                assign(m_online, online, &ContainerProvider::onlineChanged);
                debugLine(QStringLiteral("Online : ") + boolText(m_online));
            }
            break;
        }
        case DeviceTopicId::Authenticate: {
            const auto object = wire::object(message);
            const json::value *member = object ? object->if_contains("authenticated") : nullptr;
            // Stricter than the online topic: a missing or null member is malformed here and does
            // not count as false, so the present login state stays.
            if (member && member->is_bool())
                assign(m_authenticated, member->get_bool(),
                       &ContainerProvider::authenticatedChanged);
            else
                reportBadPayload(topic);
            break;
        }
        // The payload is taken as plain text, not as JSON. Both fields are set before the filters
        // run again, so the filters cannot see a new architecture beside the old list.
        case DeviceTopicId::Arch:
            assign(m_deviceArch, message, &ContainerProvider::deviceArchChanged);
            assign(m_deviceArchitectures, QStringList{message},
                   &ContainerProvider::deviceArchitecturesChanged);
            applyFilters();
            break;
        case DeviceTopicId::Version:
            assign(m_deviceVersion, message, &ContainerProvider::deviceVersionChanged);
            break;
        case DeviceTopicId::Errors:
            if (const auto texts = wire::textArray(message)) {
                // First occurrences in order; a set keeps it linear in the number of texts.
                QStringList unique;
                QSet<QString> seen;
                seen.reserve(texts->size());
                for (const QString &text : *texts) {
                    // QSet::insert() does not say whether the text was new, so the size before and
                    // after tells: ["a","b","a"] becomes ["a","b"].
                    const qsizetype before = seen.size();
                    seen.insert(text);
                    if (seen.size() != before)
                        unique.append(text);
                }
                displayErrors(unique);
            } else {
                reportBadPayload(topic);
            }
            break;
        case DeviceTopicId::Processing:
            if (const auto texts = wire::textArray(message)) {
                QStringList names;
                // Keeps what stands before the first colon, so "web:1.2" becomes "web"; a text
                // without a colon is kept whole.
                for (const QString &text : *texts)
                    names.append(text.section(QLatin1Char(':'), 0, 0));
                assign(m_processingContainers, names,
                       &ContainerProvider::processingContainersChanged);
            } else {
                reportBadPayload(topic);
            }
            break;
        case DeviceTopicId::Locked:
            textList(m_lockedContainers, &ContainerProvider::lockedContainersChanged);
            break;
        // The payload is not read. An architecture that is still empty by now is taken as the sign
        // that the device has not answered.
        case DeviceTopicId::Probe:
            // The probe, about 7 s after the connection came up.
            if (m_deviceArch.isEmpty())
                showErrorDialog(m_context);
            break;
        case DeviceTopicId::Replication:
            // The payload is plain text and compared exactly: any other text, "Running" included,
            // means false and is not reported as malformed. The enabled flag below treats "true"
            // the same way.
            assign(m_replicationRunning, message == QLatin1String("running"),
                   &ContainerProvider::replicationRunningChanged);
            break;
        case DeviceTopicId::ReplicationSource:
            assign(m_replicationSource, message, &ContainerProvider::replicationSourceChanged);
            break;
        case DeviceTopicId::ReplicationEnabled:
            assign(m_replicationEnabled, message == QLatin1String("true"),
                   &ContainerProvider::replicationEnabledChanged);
            break;
        case DeviceTopicId::ScreensAvailable:
            textList(m_screensAvailable, &ContainerProvider::screensAvailableChanged);
            break;
        case DeviceTopicId::ScreensSettings:
            // The new object replaces the whole map, so a container missing from it loses its
            // former setting.
            if (const auto settings = wire::object(message))
                assign(m_screensSettings, jsonMap(*settings),
                       &ContainerProvider::screensSettingsChanged);
            else
                reportBadPayload(topic);
            break;
        }
    }

    // A message that leaves everything the pass reads as it was changes no status.
    if (topic.startsWith(QLatin1StringView(topics::root.data(), qsizetype(topics::root.size()))) &&
        m_statusPass.inputsChanged(m_containers, deviceLists())) {
        // The prefix test comes first in the condition, so for topics outside the root the inputs
        // are not even compared.
        statusPass(false);
        // The plan also reads the installed list for dependencies outside the catalogue.
        refreshCartFacts();
    }
    // Runs for ignored and malformed messages as well, not just for those that changed a field.
    notify();
}

void ContainerProvider::onConnectingStatusChanged(bool value)
{
    debugLine(QStringLiteral("Connecting status : ") + boolText(value));
    // Reports take effect in arrival order, each after the report that made it has returned.
    m_statusLock.synchronized([this, value] {
        assign(m_connecting, value, &ContainerProvider::connectingChanged);
        notify();
    });
}

void ContainerProvider::onConnectionStatusChanged(bool value)
{
    // A lost connection also ends the login, so after a reconnect the device has to report it
    // again before m_authenticated is true.
    assign(m_connected, value, &ContainerProvider::connectedChanged);
    if (!value)
        assign(m_authenticated, false, &ContainerProvider::authenticatedChanged);
    // `online` is the last value the device reported, false before its first report.
    if (value && !m_online && appConfig().autoReverseTunnel)
        createReverseTunnel();
    notify();
}

void ContainerProvider::displayErrors(const QStringList &errors)
{
    if (errors.isEmpty())
        return;
    // Until the notice host is there, a signal would have no one to show it. Batches are kept
    // apart, so each one is later shown as the group it arrived in.
    if (!m_noticeHostReady) {
        m_pendingErrors.append(errors);
        return;
    }
    emit errorsToShow(errors);
}

void ContainerProvider::showErrorDialog(QObject *context)
{
    Q_UNUSED(context); // the window's notice host opens it over whatever screen is shown
    // A flag is enough here: several requests before the host is ready lead to a single dialog.
    if (!m_noticeHostReady) {
        m_pendingErrorDialog = true;
        return;
    }
    emit errorDialogRequested();
}

void ContainerProvider::showSidNavMsg(const QString &text)
{
    emit sideNavMessage(text);
}

// Replays what was held back: first the error batches in arrival order, then the dialog if one was
// asked for.
void ContainerProvider::noticeHostReady()
{
    // The flag is set before the replay, so an error raised by a slot during it is shown directly
    // and not queued again with nobody left to fetch it.
    m_noticeHostReady = true;
    // The queue is emptied before the first emit, so a second call repeats nothing and a slot that
    // leads back here cannot disturb the loop.
    const QList<QStringList> pending = std::exchange(m_pendingErrors, {});
    for (const QStringList &errors : pending)
        emit errorsToShow(errors);
    if (std::exchange(m_pendingErrorDialog, false))
        emit errorDialogRequested();
}

} // namespace corvane
