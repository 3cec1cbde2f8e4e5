#pragma once

#include "models/ContainerModel.h"
#include "providers/ContainerListModel.h"
#include "providers/InstallPlan.h"
#include "providers/StatusPass.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <utility>
#include <vector>

namespace corvane {

class Catalogue;
class Device;
class Notices;

// The cart, every entry's status that follows from it and from the device, and
// the installation request made from it.
class Cart : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Cart)
    // The cart list as last rebuilt (refreshCart); `count` is what is in the cart now.
    Q_PROPERTY(corvane::ContainerListModel *list READ listModel CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // An installation request waits for the additional licence terms answer.
    Q_PROPERTY(bool installPending READ installPending NOTIFY installPendingChanged FINAL)
    // What the cart screen shows, kept in step with the cart and the device.
    Q_PROPERTY(bool installable READ installable NOTIFY installableChanged FINAL)
    Q_PROPERTY(bool installEnabled READ installEnabled NOTIFY installEnabledChanged FINAL)
    Q_PROPERTY(QStringList messages READ messages NOTIFY messagesChanged FINAL)
    // The plan as lines: each {"text", "kind"}, kind "send", "skip" or "refusal".
    Q_PROPERTY(QVariantList planLines READ planLines NOTIFY planLinesChanged FINAL)

public:
    using TermsRecord = InstallPlan::TermsRecord;

    Cart(Catalogue &catalogue, Device &device, Notices &notices, QObject *parent = nullptr);

    const QList<ContainerModel *> &cart() const { return m_list.entries(); }
    ContainerListModel *listModel() { return &m_list; }
    int count() const { return m_count; }
    bool installPending() const { return bool(m_licenseAnswer); }
    bool installable() const { return m_installable; }
    bool installEnabled() const;
    QStringList messages() const { return m_messages; }
    QVariantList planLines() const { return m_planLines; }

    // ---- membership and status (Cart.cpp) ----
    Q_INVOKABLE void addToCart(const QString &name);
    Q_INVOKABLE void removeFromCartByName(const QString &name);
    Q_INVOKABLE void refreshCart();
    Q_INVOKABLE void clearCart();
    // The status of every entry, looked at one by one.
    void updateContainerStatus();
    // A device message was filed: the statuses follow when it changed what they read.
    void deviceStateChanged();
    QString getSafeArchitecture(const ContainerModel &entry) const;
    // For screens, by name (the first entry matching): the architecture above.
    Q_INVOKABLE QString safeArchitectureOf(const QString &name) const;
    // The versions of the entry's record for the architecture chosen among the
    // device architectures given: a binding that passes the device's list follows it.
    Q_INVOKABLE QStringList versionsOffered(const QString &name,
                                            const QStringList &deviceArchitectures) const;
    // The cart screen's version choice; deliberately no notification.
    Q_INVOKABLE void setSelectedVersion(int cartRow, const QString &version);

    // ---- installation request (Cart_install.cpp) ----
    // Sends the cart to the device; `context` is the cart screen (notices only
    // while it is still shown).
    Q_INVOKABLE void onInstall(QObject *context = nullptr);
    // The terms dialog's answer to `additionalLicenseRequested`.
    Q_INVOKABLE void answerAdditionalLicense(bool accepted);
    static QList<std::pair<QString, QString>> transformTerms(const QList<TermsRecord> &records);
    // What Install would do now, worked out by the code that sends it.
    InstallPlan planInstall() const;

signals:
    void countChanged();
    void installPendingChanged();
    void installableChanged();
    void installEnabledChanged();
    void messagesChanged();
    void planLinesChanged();
    // Entries' statuses changed (the list models were told which).
    void statusesChanged();
    // Open the terms dialog; each element {"title", "address"}. Answer with
    // answerAdditionalLicense.
    void additionalLicenseRequested(const QVariantList &terms);
    // Replace every screen with a new home screen.
    void freshHomeRequested();
    void notified();

private:
    StatusPass::DeviceLists deviceLists() const;
    // True when it told the list models (and so worked the cart's figures out) too.
    bool statusPass(bool everyEntry);
    void membershipChanged();
    void publishStatusChanges();
    void publishStatusChanges(const std::vector<int> &changed);
    void refreshFacts();
    void adoptCatalogue();
    void additionalLicenseAlert(const QList<TermsRecord> &records, std::function<void(bool)> done);
    void finishInstall(const QStringList &installList);

    Catalogue &m_catalogue;
    Device &m_device;
    Notices &m_notices;
    ContainerListModel m_list;
    int m_count = 0;
    StatusPass m_statusPass;
    bool m_installable = false;
    QStringList m_messages;
    QVariantList m_planLines;
    std::function<void(bool)> m_licenseAnswer;
};

} // namespace corvane
