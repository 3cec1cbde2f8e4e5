// The installation request: the cart becomes one install command.
#include "providers/Cart.h"

#include "providers/CartNames.h"
#include "providers/Catalogue.h"
#include "providers/Device.h"
#include "providers/Notices.h"
#include "utils/Durations.h"

#include <QHash>
#include <QMetaMethod>
#include <QSet>
#include <QTimer>
#include <QVariant>

namespace corvane {

namespace {

// A copy of a catalogue terms map with "name" set: the catalogue's own map is
// never written, so a request leaves the catalogue as it found it.
Cart::TermsRecord namedTerms(const QList<std::pair<QString, QString>> &terms, const QString &name)
{
    Cart::TermsRecord record = terms;
    const QString key = QStringLiteral("name");
    for (auto &[title, value] : record) {
        if (title == key) {
            value = name;
            return record;
        }
    }
    record.append({key, name});
    return record;
}

// Whether the screen a request came from is still there to show a notice on.
bool stillShown(const QPointer<QObject> &context, bool hadContext)
{
    if (!hadContext)
        return true;
    if (!context)
        return false;
    const QVariant visible = context->property("visible");
    return !visible.isValid() || visible.toBool();
}

} // namespace

namespace {

// Builds an install plan entry by entry; the first text for a name wins.
class InstallPlanner
{
public:
    InstallPlanner(const Cart &cart, const Catalogue &catalogue, const QStringList &installed)
        : m_cart(cart), m_installed(installed.cbegin(), installed.cend())
    {
        for (const auto &entry : catalogue.containers())
            m_byName[cartNameKey(entry->name)].append(entry.get());
    }

    InstallPlan plan;

    void passOver(const ContainerModel &entry, const QString &reason)
    {
        plan.passedOver.append({entry.name, reason});
    }

    // False when a dependency the device cannot take refuses the whole request.
    bool addDependencies(const ContainerModel &entry)
    {
        // Both flags carry over from one dependency to the next of the same entry.
        bool installable = true;
        bool supported = true;
        for (const QString &dependency : entry.mandatoryDependencies) {
            if (m_installed.contains(dependency))
                continue;
            for (const ContainerModel *match : m_byName.value(cartNameKey(dependency))) {
                addTerms(*match, dependency);
                installable = match->isInstalled ? false : match->isSupported;
                supported = match->isSupported;
            }
            const auto already = m_listed.constFind(cartNameKey(dependency));
            if (already == m_listed.cend() && installable) {
                list(dependency, QStringLiteral("latest"),
                     QStringLiteral("required by ") + entry.name);
                continue;
            }
            if (supported) {
                if (already != m_listed.cend())
                    plan.steps[*already].reasons.append(QStringLiteral("required by ") +
                                                        entry.name);
                continue;
            }
            plan.refusal = entry.name + QStringLiteral(" depend on ") + dependency +
                           QStringLiteral(" which isn't supported by device.");
            return false;
        }
        return true;
    }

    void addEntry(const ContainerModel &entry)
    {
        addTerms(entry, entry.name);
        QString version;
        if (entry.selectedVersion)
            version = *entry.selectedVersion;
        else if (!entry.versions.isEmpty())
            version = entry.versions.constFirst();
        else
            version = QStringLiteral("latest");
        const auto already = m_listed.constFind(cartNameKey(entry.name));
        if (already == m_listed.cend()) {
            list(entry.name, version, QStringLiteral("requested"));
            return;
        }
        // This entry's own choice is not sent.
        InstallPlan::Step &step = plan.steps[*already];
        if (step.name != entry.name)
            passOver(entry, QStringLiteral("same name as ") + step.name);
        else if (step.version != version)
            step.reasons.append(QStringLiteral("also requested, ") + version +
                                QStringLiteral(" not used"));
        else
            step.reasons.append(QStringLiteral("also requested"));
    }

private:
    void list(const QString &name, const QString &version, const QString &reason)
    {
        plan.steps.append({name, version, {reason}});
        m_listed.insert(installNameKey(plan.steps.constLast().text()), plan.steps.size() - 1);
    }

    void addTerms(const ContainerModel &entry, const QString &name)
    {
        const ContainerModelArchSpecific *record =
            entry.getArchSpecific(m_cart.getSafeArchitecture(entry));
        if (record && !record->additionalTerms.isEmpty())
            plan.terms.append(namedTerms(record->additionalTerms, name));
    }

    const Cart &m_cart;
    const QSet<QString> m_installed;
    QHash<QString, QList<const ContainerModel *>> m_byName;
    QHash<QString, qsizetype> m_listed; // name part of each text, loosely -> its step
};

} // namespace

InstallPlan Cart::planInstall() const
{
    InstallPlanner planner(*this, m_catalogue, m_device.installedContainers());
    for (const ContainerModel *entry : m_list.entries()) {
        // Passed over without a word to the device; the plan says why.
        if (!entry->inCart)
            planner.passOver(*entry, QStringLiteral("no longer in the cart"));
        else if (entry->isInstalled)
            planner.passOver(*entry, QStringLiteral("already installed"));
        else if (!entry->isSupported)
            planner.passOver(*entry, QStringLiteral("not supported by the device"));
        else if (!planner.addDependencies(*entry))
            break;
        else
            planner.addEntry(*entry);
    }
    return std::move(planner.plan);
}

void Cart::onInstall(QObject *context)
{
    // The dialog is modal; a second request while one waits would only race it.
    if (m_licenseAnswer)
        return;

    // The very plan the cart screen shows: what is sent cannot differ from it.
    const InstallPlan plan = planInstall();
    if (!plan.refusal.isEmpty()) {
        m_notices.showErrorMsg(plan.refusal);
        return;
    }
    const QStringList installList = plan.installList();
    if (plan.terms.isEmpty()) {
        finishInstall(installList);
        return;
    }
    // From here on only texts are kept: the entries may be replaced while the dialog is open.
    const QPointer<QObject> from(context);
    const bool hadContext = context != nullptr;
    additionalLicenseAlert(plan.terms, [this, installList, from, hadContext](bool accepted) {
        if (!accepted) {
            if (stillShown(from, hadContext))
                m_notices.showErrorMsg(QStringLiteral("Additional terms not accepted."));
            return;
        }
        finishInstall(installList);
    });
}

void Cart::finishInstall(const QStringList &installList)
{
    m_device.installContainers(installList);
    clearCart();
    m_notices.showInfoMsg(QStringLiteral("Initiated installation of ") +
                          QString::number(installList.size()) + QStringLiteral(" container(s)."));
    QTimer::singleShot(durations::freshHomeAfterInstall, this,
                       [this] { emit freshHomeRequested(); });
}

void Cart::additionalLicenseAlert(const QList<TermsRecord> &records, std::function<void(bool)> done)
{
    QVariantList items;
    const auto titles = transformTerms(records);
    items.reserve(titles.size());
    for (const auto &[title, address] : titles)
        items.append(
            QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("address"), address}});

    // Without a dialog to ask, nothing was accepted.
    if (!isSignalConnected(QMetaMethod::fromSignal(&Cart::additionalLicenseRequested))) {
        done(false);
        return;
    }
    m_licenseAnswer = std::move(done);
    emit installPendingChanged();
    emit additionalLicenseRequested(items);
}

void Cart::answerAdditionalLicense(bool accepted)
{
    if (!m_licenseAnswer)
        return;
    // Cleared before the call: the answer may start the next request.
    auto done = std::exchange(m_licenseAnswer, nullptr);
    emit installPendingChanged();
    done(accepted);
}

QList<std::pair<QString, QString>> Cart::transformTerms(const QList<TermsRecord> &records)
{
    QList<std::pair<QString, QString>> titles;
    QHash<QString, qsizetype> position;
    const QString nameKey = QStringLiteral("name");
    for (const TermsRecord &record : records) {
        QString name;
        for (const auto &[key, value] : record) {
            if (key == nameKey)
                name = value;
        }
        for (const auto &[key, address] : record) {
            if (key == nameKey)
                continue;
            const QString title = name + QStringLiteral(" requires ") + key;
            // A repeated title keeps its first place and takes the later address.
            if (const auto it = position.constFind(title); it != position.cend()) {
                titles[*it].second = address;
            } else {
                position.insert(title, titles.size());
                titles.append({title, address});
            }
        }
    }
    return titles;
}

} // namespace corvane
