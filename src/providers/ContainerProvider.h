#pragma once

#include "models/CategoryModel.h"
#include "models/ContainerModel.h"
#include "providers/ContainerListModel.h"
#include "providers/FilterIndex.h"
#include "providers/InstallPlan.h"
#include "providers/InstalledContainersModel.h"
#include "providers/PictureIndex.h"
#include "providers/StatusPass.h"
#include "utils/AsyncLock.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

class ContainerService;
class ServiceDiscovery;
class UserEvent;

// The one store of mutable application state. Every operation that changes
// fields ends with one `notified()`; screens read the store again then. Each
// field also has its own change signal so QML bindings update on a real change only.
//
// One block per concern, in the order of the files that implement it:
// ContainerProvider.cpp, then ContainerProvider_cart, _catalogue, _commands,
// _detail, _discovery, _filters, _installation, _messages and _update.
class ContainerProvider : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContainerProvider)

    // ---- the store itself (ContainerProvider.cpp) ----
    // Where dialogs and the error bar open: the last screen that set it.
    Q_PROPERTY(QObject *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    Q_PROPERTY(QString selectedContainerName READ selectedContainerName WRITE
                   setSelectedContainerName NOTIFY selectedContainerNameChanged FINAL)

public:
    // The device link, discovery and user activity belong to the caller (the
    // application root) and outlive the store.
    ContainerProvider(ContainerService &containerService, ServiceDiscovery &discovery,
                      UserEvent &userEvent, QObject *parent = nullptr);
    // A store on its own (tests, tools): it owns a link that never connects by
    // itself, a discovery and a user event.
    explicit ContainerProvider(QObject *parent = nullptr);
    ~ContainerProvider() override;

    ContainerService &containerService() const { return *m_containerService; }
    ServiceDiscovery &discovery() const { return *m_discovery; }
    UserEvent &userEvent() const { return *m_userEvent; }
    AsyncLock &statusLock() { return m_statusLock; }
    // The entries' pictures by name, for image providers on other threads.
    std::shared_ptr<const PictureIndex> pictureIndex() const { return m_pictures; }

    QObject *context() const { return m_context; }
    void setContext(QObject *context);
    QString selectedContainerName() const { return m_selectedContainerName; }
    void setSelectedContainerName(const QString &value);

signals:
    // The store changed: observers read what they need again.
    void notified();
    void contextChanged();
    void selectedContainerNameChanged();

protected:
    void notify() { emit notified(); }

    // Assigns and emits the field's own signal when the value really changes.
    template <typename T>
    bool assign(T &field, const T &value, void (ContainerProvider::*changed)())
    {
        if (field == value)
            return false;
        field = value;
        emit(this->*changed)();
        return true;
    }

private:
    struct OwnedLinks;
    ContainerProvider(std::unique_ptr<OwnedLinks> links, QObject *parent);

    std::unique_ptr<OwnedLinks> m_ownedLinks; // only for a store on its own
    AsyncLock m_statusLock;
    QPointer<QObject> m_context;
    ContainerService *m_containerService = nullptr;
    ServiceDiscovery *m_discovery = nullptr;
    UserEvent *m_userEvent = nullptr;
    QString m_selectedContainerName;

    // ---- cart and container status (ContainerProvider_cart.cpp) ----
    Q_PROPERTY(corvane::ContainerListModel *cart READ cartModel CONSTANT FINAL)
    // Entries whose `inCart` is set: the truth, while `cart` is the last snapshot.
    Q_PROPERTY(int cartCount READ cartCount NOTIFY cartCountChanged FINAL)

public:
    const QList<ContainerModel *> &cart() const { return m_cartList.entries(); }
    ContainerListModel *cartModel() { return &m_cartList; }
    int cartCount() const { return m_cartCount; }

    Q_INVOKABLE void addToCart(const QString &name);
    Q_INVOKABLE void removeFromCartByName(const QString &name);
    Q_INVOKABLE void refreshCart();
    Q_INVOKABLE void clearCart();
    // Support, installed, being installed and messages of every entry; callers notify.
    Q_INVOKABLE void updateContainerStatus();
    QString getSafeArchitecture(const ContainerModel &entry) const;
    // For screens, by name (the first entry matching): the architecture above and
    // the versions of the entry's record for it.
    Q_INVOKABLE QString safeArchitectureOf(const QString &name) const;
    Q_INVOKABLE QStringList safeArchVersionsOf(const QString &name) const;
    // The cart screen's version choice; deliberately no notification.
    Q_INVOKABLE void setSelectedVersion(int cartRow, const QString &version);

signals:
    void cartCountChanged();
    // Entries' statuses changed (the list models were told which).
    void statusesChanged();

private:
    ContainerListModel m_cartList;
    int m_cartCount = 0;
    void cartStatusChanged();
    StatusPass m_statusPass;
    StatusPass::DeviceLists deviceLists() const
    {
        return {m_installedContainers, m_processingContainers, m_deviceCapabilities,
                m_deviceArchitectures};
    }
    // Tells the list models about the entries whose status changed: all of
    // them, or those at these catalogue positions (ascending).
    void publishStatusChanges();
    void publishStatusChanges(const std::vector<int> &changed);
    void statusPass(bool everyEntry);

    // ---- catalogue and category tree (ContainerProvider_catalogue.cpp) ----
    Q_PROPERTY(corvane::ContainerListModel *containers READ containersModel CONSTANT FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    // The side bar's tree, sections in side-bar order, each
    // {name, iconText, iconFamily, children: [{name, iconText, iconFamily}]}.
    // Rebuilt only when the tree changes.
    Q_PROPERTY(QVariantList categoryTree READ categoryTree NOTIFY categoryTreeChanged FINAL)

public:
    const std::vector<std::unique_ptr<ContainerModel>> &containers() const { return m_containers; }
    ContainerListModel *containersModel() { return &m_all; }
    bool isLoading() const { return m_isLoading; }

    // Loads the catalogue into the store; notifies once at the end.
    Q_INVOKABLE void getContainers();
    // Replaces the catalogue as a load does (steps 2 to 7), for loads and tests.
    void setCatalogue(std::vector<std::unique_ptr<ContainerModel>> entries);
    // The entry of that name (exact), or null.
    ContainerModel *containerByName(const QString &name) const;

    Categories &categories() { return m_categories; }
    const Categories &categories() const { return m_categories; }
    QVariantList categoryTree() const { return m_categoryTree; }

signals:
    void isLoadingChanged();
    void categoryTreeChanged();
    // A catalogue load has ended (after its notification).
    void containersLoaded();

private:
    std::vector<std::unique_ptr<ContainerModel>> m_containers;
    ContainerListModel m_all;
    bool m_isLoading = true;
    Categories m_categories;
    QVariantList m_categoryTree;
    std::shared_ptr<PictureIndex> m_pictures = std::make_shared<PictureIndex>();
    void rebuildCategoryTree();

    // ---- commands to the device (ContainerProvider_commands.cpp) ----
public:
    Q_INVOKABLE void installContainers(const QStringList &names);
    Q_INVOKABLE void removeContainers(const QStringList &names);
    Q_INVOKABLE void startOrStop(const QStringList &names, bool start);
    Q_INVOKABLE void screenChange(const QString &containerName, const QString &screenName);
    Q_INVOKABLE void emmc_install(bool sdcard);
    Q_INVOKABLE void authentication(const QString &userName, const QString &token,
                                    const QString &address);
    Q_INVOKABLE void createReverseTunnel();

private:
    quint64 m_authenticationSequence = 0; // a press cancels the sequences still waiting
    QPointer<QObject> m_tunnelRun;        // at most one run of the tunnels at a time
    bool m_tunnelRequested = false;       // a request that came during the run

public:
    // ---- detail screen (ContainerProvider_detail.cpp) ----
    // An entry as the detail screen shows it, by exact name; an empty map when the
    // catalogue lacks it. Size, sources and description follow the store's device fields.
    Q_INVOKABLE QVariantMap detailOf(const QString &name) const;
    // What a cart control or strip card shows of an entry, by exact name:
    // {known, name, summary, picture, inCart, beingInstalled, installed}.
    Q_INVOKABLE QVariantMap cardOf(const QString &name) const;

    // ---- device panel (ContainerProvider_devicepanel.cpp) ----
    // The installed containers as list rows, updated in place.
    Q_PROPERTY(corvane::InstalledContainersModel *installedRows READ installedRows CONSTANT FINAL)

public:
    InstalledContainersModel *installedRows() { return &m_installedRows; }
    // The user edited one of the device panel's fields: raises userEvent.
    Q_INVOKABLE void raiseUserEvent();
    // The installed container at `row`, when the catalogue lists it: sets
    // selectedContainerName to it and returns true. Otherwise writes
    // "error -> " and the reason to the debug console and returns false.
    Q_INVOKABLE bool selectInstalledContainer(int row);

private:
    InstalledContainersModel m_installedRows;
    QSet<QString> m_catalogueNames;
    void connectInstalledRows();
    void syncInstalledRows();

    // ---- device discovery (ContainerProvider_discovery.cpp) ----
private:
    // Devices found on the network: each element {"name", "address"}, first insertion order.
    Q_PROPERTY(QVariantList discoveredDevices READ discoveredDevicesList NOTIFY
                   discoveredDevicesChanged FINAL)

public:
    const QList<std::pair<QString, QString>> &discoveredDevices() const
    {
        return m_discoveredDevices;
    }
    QVariantList discoveredDevicesList() const;

    // Starts one discovery pass; found devices arrive through addDiscoveredDevice.
    Q_INVOKABLE void serviceDiscovery();
    // The discovery handler: a new name goes to the end, a known one keeps its place.
    void addDiscoveredDevice(const QString &name, const QString &address);

signals:
    void discoveredDevicesChanged();

private:
    QList<std::pair<QString, QString>> m_discoveredDevices;
    void subscribeToDiscovery();

    // ---- filters (ContainerProvider_filters.cpp) ----
    Q_PROPERTY(corvane::ContainerListModel *displayedContainers READ displayedModel CONSTANT FINAL)
    Q_PROPERTY(QStringList architectures READ architectures NOTIFY architecturesChanged FINAL)
    Q_PROPERTY(QStringList licenses READ licenses NOTIFY licensesChanged FINAL)
    Q_PROPERTY(QString sectionFilter READ sectionFilter WRITE setSectionFilter NOTIFY
                   sectionFilterChanged FINAL)
    Q_PROPERTY(QString subSectionFilter READ subSectionFilter WRITE setSubSectionFilter NOTIFY
                   subSectionFilterChanged FINAL)
    Q_PROPERTY(QStringList licenseFilter READ licenseFilter WRITE setLicenseFilter NOTIFY
                   licenseFilterChanged FINAL)
    Q_PROPERTY(
        QString nameFilter READ nameFilter WRITE setNameFilter NOTIFY nameFilterChanged FINAL)
    Q_PROPERTY(
        bool publicFilter READ publicFilter WRITE setPublicFilter NOTIFY publicFilterChanged FINAL)

public:
    const QList<ContainerModel *> &displayedContainers() const { return m_displayed.entries(); }
    ContainerListModel *displayedModel() { return &m_displayed; }
    QStringList architectures() const { return m_architectures; }
    QStringList licenses() const { return m_licenses; }
    QString sectionFilter() const { return m_sectionFilter; }
    void setSectionFilter(const QString &value);
    QString subSectionFilter() const { return m_subSectionFilter; }
    void setSubSectionFilter(const QString &value);
    QStringList licenseFilter() const { return m_licenseFilter; }
    void setLicenseFilter(const QStringList &value);
    QString nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString &value);
    bool publicFilter() const { return m_publicFilter; }
    void setPublicFilter(bool value);

    Q_INVOKABLE void applyFilters();
    QList<ContainerModel *> filterBySection(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterBySubSection(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterByArchitecture(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterByLicense(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterByPublic(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterByName(const QList<ContainerModel *> &entries) const;
    // The six filters above in turn: what applyFilters shows, computed without its index.
    QList<ContainerModel *> filterChain(const QList<ContainerModel *> &entries) const;
    void getFiltersData();
    Q_INVOKABLE void clearAllFilters();
    FilterChoices filterChoices() const;

signals:
    void architecturesChanged();
    void licensesChanged();
    void sectionFilterChanged();
    void subSectionFilterChanged();
    void licenseFilterChanged();
    void nameFilterChanged();
    void publicFilterChanged();

private:
    ContainerListModel m_displayed;
    QStringList m_architectures;
    QStringList m_licenses;
    QString m_sectionFilter;
    QString m_subSectionFilter;
    QStringList m_licenseFilter;
    QString m_nameFilter;
    bool m_publicFilter = false;
    // `containers` sorted by name once per load: the chain keeps that order.
    QList<ContainerModel *> m_sortedByName;
    QList<int> m_sortedRanks;      // 0, 1, 2, ... for m_sortedByName
    std::vector<int> m_sortedRank; // per catalogue position: its rank in m_sortedByName
    FilterIndex m_filterIndex;

    // ---- installation request (ContainerProvider_installation.cpp) ----
    // An installation request waits for the additional licence terms answer.
    Q_PROPERTY(bool installPending READ installPending NOTIFY installPendingChanged FINAL)
    // What the cart screen shows, kept in step with the cart and the device.
    Q_PROPERTY(bool installable READ installable NOTIFY installableChanged FINAL)
    Q_PROPERTY(bool installEnabled READ installEnabled NOTIFY installEnabledChanged FINAL)
    Q_PROPERTY(QStringList cartMessages READ cartMessages NOTIFY cartMessagesChanged FINAL)
    Q_PROPERTY(QVariantList planLines READ planLines NOTIFY planLinesChanged FINAL)

public:
    using TermsRecord = InstallPlan::TermsRecord;

    bool installPending() const { return bool(m_licenseAnswer); }
    bool installable() const { return m_installable; }
    bool installEnabled() const { return m_installable && m_authenticated; }
    QStringList cartMessages() const { return m_cartMessages; }
    QVariantList planLines() const { return m_planLines; }

    // Sends the cart to the device; `context` is the cart screen (notices only
    // while it is still shown).
    Q_INVOKABLE void onInstall(QObject *context = nullptr);
    // The terms dialog's answer to `additionalLicenseRequested`.
    Q_INVOKABLE void answerAdditionalLicense(bool accepted);
    void additionalLicenseAlert(QObject *context, const QList<TermsRecord> &records,
                                std::function<void(bool)> done);
    static QList<std::pair<QString, QString>> transformTerms(const QList<TermsRecord> &records);
    void showInfoMsg(QObject *context, const QString &text);
    void showErrorMsg(QObject *context, const QString &text);

    // The cart screen. What Install would do now, worked out by the code that sends it.
    InstallPlan planInstall() const;
    // The plan as lines: each {"text", "kind"}, kind "send", "skip" or "refusal".
    QVariantList installPlanLines() const;
    // A cart entry in the cart, not installed, supported and without messages.
    bool cartHasInstallable() const;
    // The status messages of every cart entry, entry by entry in cart order.
    QStringList cartStatusMessages() const;

signals:
    void installPendingChanged();
    void installableChanged();
    void installEnabledChanged();
    void cartMessagesChanged();
    void planLinesChanged();
    // Short notices at the bottom of the current screen.
    void infoMsgShown(const QString &text);
    void errorMsgShown(const QString &text);
    // Open the terms dialog; each element {"title", "address"}. Answer with
    // answerAdditionalLicense.
    void additionalLicenseRequested(const QVariantList &terms);
    // Replace every screen with a new home screen.
    void freshHomeRequested();

private:
    std::function<void(bool)> m_licenseAnswer;
    void finishInstall(const QStringList &installList);
    bool m_installable = false;
    QStringList m_cartMessages;
    QVariantList m_planLines;
    // Works the cart screen's figures out again; each emits only on a real change.
    void refreshCartFacts();

    // ---- device messages, connection reports, notices (ContainerProvider_messages.cpp) ----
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

public:
    QStringList deviceArchitectures() const { return m_deviceArchitectures; }
    QStringList lockedContainers() const { return m_lockedContainers; }
    QStringList installedContainers() const { return m_installedContainers; }
    QStringList runningContainers() const { return m_runningContainers; }
    QStringList processingContainers() const { return m_processingContainers; }
    QStringList deviceCapabilities() const { return m_deviceCapabilities; }
    QVariantList deviceIpAddresses() const { return m_deviceIpAddresses; }
    bool authenticated() const { return m_authenticated; }
    bool connected() const { return m_connected; }
    bool connecting() const { return m_connecting; }
    bool online() const { return m_online; }
    QString deviceArch() const { return m_deviceArch; }
    QString deviceVersion() const { return m_deviceVersion; }
    std::optional<QString> deviceIp() const { return m_deviceIp; }
    QString deviceIpText() const { return m_deviceIp.value_or(QString()); }
    bool replicationRunning() const { return m_replicationRunning; }
    bool replicationEnabled() const { return m_replicationEnabled; }
    QString replicationSource() const { return m_replicationSource; }
    QVariantMap screensSettings() const { return m_screensSettings; }
    QStringList screensAvailable() const { return m_screensAvailable; }

    void onMessage(const QString &topic, const QString &message);
    void onConnectionStatusChanged(bool value);
    void onConnectingStatusChanged(bool value);
    Q_INVOKABLE void showErrorDialog(QObject *context);
    void displayErrors(const QStringList &errors);
    Q_INVOKABLE void showSidNavMsg(const QString &text);
    // A notice host (the window) is up: what waited for it is shown now.
    Q_INVOKABLE void noticeHostReady();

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
    void sideNavMessage(const QString &text);    // green notice from the device panel
    void errorsToShow(const QStringList &lines); // the device error bar, one text per line
    void errorDialogRequested();                 // the unsupported-base-image dialog

private:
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
    void registerDeviceHandlers();
    bool m_noticeHostReady = false;
    QList<QStringList> m_pendingErrors;
    bool m_pendingErrorDialog = false;

    // ---- version check (ContainerProvider_update.cpp) ----
public:
    // The published build number ("-1" on any failure).
    void getBuildnumber(std::function<void(QString)> done);
    // Outside local mode: compares the published build with ours and emits displayUpdateInfo.
    Q_INVOKABLE void checkForUpdate();
    // Our own build number: the part of the version text after "+", or "".
    static QString ownBuildNumber();
    static QString buildNumberOf(const QString &versionText);

signals:
    // A different build is published: show the update notice for `durationMs`.
    void displayUpdateInfo(const QString &publishedBuild, int durationMs);
};

} // namespace corvane
