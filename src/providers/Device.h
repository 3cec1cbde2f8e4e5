#pragma once

#include "providers/InstalledContainersModel.h"
#include "services/DeviceTopics.h"
#include "utils/AsyncLock.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <boost/json/fwd.hpp>

#include <optional>

namespace corvane {

class ContainerService;
class Notices;

// The connected device as it reports itself, the connection's state, and the
// commands sent to it. Each field is replaced whole by a message of its topic.
class Device : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Device)
    Q_PROPERTY(QStringList deviceArchitectures READ deviceArchitectures NOTIFY
                   deviceArchitecturesChanged FINAL)
    Q_PROPERTY(
        QStringList lockedContainers READ lockedContainers NOTIFY lockedContainersChanged FINAL)
    Q_PROPERTY(QStringList installedContainers READ installedContainers NOTIFY
                   installedContainersChanged FINAL)
    Q_PROPERTY(
        QStringList runningContainers READ runningContainers NOTIFY runningContainersChanged FINAL)
    Q_PROPERTY(QStringList processingContainers READ processingContainers NOTIFY
                   processingContainersChanged FINAL)
    Q_PROPERTY(QStringList deviceCapabilities READ deviceCapabilities NOTIFY
                   deviceCapabilitiesChanged FINAL)
    // Each element {"name", "value"}, in the device's order.
    Q_PROPERTY(
        QVariantList deviceIpAddresses READ deviceIpAddresses NOTIFY deviceIpAddressesChanged FINAL)
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY authenticatedChanged FINAL)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged FINAL)
    Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged FINAL)
    Q_PROPERTY(QString deviceArch READ deviceArch NOTIFY deviceArchChanged FINAL)
    Q_PROPERTY(QString deviceVersion READ deviceVersion NOTIFY deviceVersionChanged FINAL)
    Q_PROPERTY(QString deviceIp READ deviceIpText NOTIFY deviceIpChanged FINAL)
    Q_PROPERTY(
        bool replicationRunning READ replicationRunning NOTIFY replicationRunningChanged FINAL)
    Q_PROPERTY(
        bool replicationEnabled READ replicationEnabled NOTIFY replicationEnabledChanged FINAL)
    Q_PROPERTY(
        QString replicationSource READ replicationSource NOTIFY replicationSourceChanged FINAL)
    Q_PROPERTY(QVariantMap screensSettings READ screensSettings NOTIFY screensSettingsChanged FINAL)
    Q_PROPERTY(
        QStringList screensAvailable READ screensAvailable NOTIFY screensAvailableChanged FINAL)
    // The installed containers as list rows, updated in place.
    Q_PROPERTY(corvane::InstalledContainersModel *installedRows READ installedRows CONSTANT FINAL)

public:
    Device(ContainerService &service, Notices &notices, QObject *parent = nullptr);

    ContainerService &containerService() const { return m_service; }
    const QStringList &deviceArchitectures() const { return m_deviceArchitectures; }
    const QStringList &lockedContainers() const { return m_lockedContainers; }
    const QStringList &installedContainers() const { return m_installedContainers; }
    const QStringList &runningContainers() const { return m_runningContainers; }
    const QStringList &processingContainers() const { return m_processingContainers; }
    const QStringList &deviceCapabilities() const { return m_deviceCapabilities; }
    QVariantList deviceIpAddresses() const { return m_deviceIpAddresses; }
    bool authenticated() const { return m_authenticated; }
    bool connected() const { return m_connected; }
    bool connecting() const { return m_connecting; }
    bool online() const { return m_online; }
    QString deviceArch() const { return m_deviceArch; }
    const QString &deviceVersion() const { return m_deviceVersion; }
    std::optional<QString> deviceIp() const { return m_deviceIp; }
    QString deviceIpText() const { return m_deviceIp.value_or(QString()); }
    bool replicationRunning() const { return m_replicationRunning; }
    bool replicationEnabled() const { return m_replicationEnabled; }
    QString replicationSource() const { return m_replicationSource; }
    QVariantMap screensSettings() const { return m_screensSettings; }
    const QStringList &screensAvailable() const { return m_screensAvailable; }
    InstalledContainersModel *installedRows() { return &m_installedRows; }

    // ---- what the connection reports (Device_messages.cpp) ----
    // A message from the link: applied on the next turn of the event loop, state
    // topics folded to their newest payload.
    void receive(const QString &topic, const QString &message);
    // Files one message into its field now.
    void onMessage(const QString &topic, const QString &message);
    void onConnectionStatusChanged(bool value);
    void onConnectingStatusChanged(bool value);

    // ---- commands (Device_commands.cpp) ----
    Q_INVOKABLE void installContainers(const QStringList &names);
    Q_INVOKABLE void removeContainers(const QStringList &names);
    Q_INVOKABLE void startOrStop(const QStringList &names, bool start);
    Q_INVOKABLE void screenChange(const QString &containerName, const QString &screenName);
    Q_INVOKABLE void emmc_install(bool sdcard);
    Q_INVOKABLE void authentication(const QString &userName, const QString &token,
                                    const QString &address);
    Q_INVOKABLE void createReverseTunnel();

    // ---- the installed rows (Device.cpp) ----
    // Which installed names the catalogue lists (they open a detail screen).
    void setCatalogueNames(QSet<QString> names);
    // The installed container at `row`, when the catalogue lists it; otherwise
    // writes "error -> " and the reason to the debug console and returns "".
    QString installedContainerAt(int row) const;

signals:
    void deviceArchitecturesChanged();
    void lockedContainersChanged();
    void installedContainersChanged();
    void runningContainersChanged();
    void processingContainersChanged();
    void deviceCapabilitiesChanged();
    void deviceIpAddressesChanged();
    void authenticatedChanged();
    void connectedChanged();
    void connectingChanged();
    void onlineChanged();
    void deviceArchChanged();
    void deviceVersionChanged();
    void deviceIpChanged();
    void replicationRunningChanged();
    void replicationEnabledChanged();
    void replicationSourceChanged();
    void screensSettingsChanged();
    void screensAvailableChanged();
    // Every architecture message, changed or not: the catalogue filters again.
    void architectureReported();
    // A message was filed into its field (before the notification).
    void messageFiled(const QString &topic);
    // The device's state changed: observers read what they need again.
    void notified();

private:
    template <typename T> bool assign(T &field, const T &value, void (Device::*changed)())
    {
        if (field == value)
            return false;
        field = value;
        emit(this->*changed)();
        return true;
    }
    void syncInstalledRows();
    void applyPending();
    void fileText(DeviceTopicId id, const QString &message);
    void fileTexts(DeviceTopicId id, const QStringList &texts);
    void fileObject(DeviceTopicId id, const boost::json::object &object);

    struct PendingMessage
    {
        QString topic;
        QString message;
        bool folds; // a well-formed state message: a newer one of its topic replaces it
    };

    ContainerService &m_service;
    Notices &m_notices;
    AsyncLock m_statusLock; // orders the connecting reports
    QStringList m_deviceArchitectures;
    QStringList m_lockedContainers;
    QStringList m_installedContainers;
    QStringList m_runningContainers;
    QStringList m_processingContainers;
    QStringList m_deviceCapabilities;
    QVariantList m_deviceIpAddresses;
    bool m_authenticated = false;
    bool m_connected = false;
    bool m_connecting = false;
    bool m_online = false;
    QString m_deviceArch;
    QString m_deviceVersion;
    std::optional<QString> m_deviceIp;
    bool m_replicationRunning = false;
    bool m_replicationEnabled = false;
    QString m_replicationSource;
    QVariantMap m_screensSettings;
    QStringList m_screensAvailable;
    InstalledContainersModel m_installedRows;
    QSet<QString> m_catalogueNames;
    quint64 m_authenticationSequence = 0; // a press cancels the sequences still waiting
    QPointer<QObject> m_tunnelRun;        // at most one run of the tunnels at a time
    bool m_tunnelRequested = false;       // a request that came during the run
    QList<PendingMessage> m_pending;      // received, not yet applied, in arrival order
    bool m_applyQueued = false;
};

} // namespace corvane
