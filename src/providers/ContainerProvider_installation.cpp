// The installation request: the cart becomes one install command.
#include "providers/CartNames.h"
#include "providers/ContainerProvider.h"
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
ContainerProvider::TermsRecord namedTerms(const QList<std::pair<QString, QString>> &terms,
                                          const QString &name)
{
    // An existing "name" keeps its position and gets the new value; otherwise the pair goes to the
    // end. transformTerms() relies on the name being somewhere in the record, not on its place.
    ContainerProvider::TermsRecord record = terms;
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
    // A request made without a context has no screen that could vanish, so it counts as shown. A
    // context that was given but has since been destroyed reads as null here and counts as gone.
    if (!hadContext)
        return true;
    if (!context)
        return false;
    // An object without a "visible" property gives an invalid variant and is taken as shown.
    const QVariant visible = context->property("visible");
    return !visible.isValid() || visible.toBool();
}

} // namespace

// Walks the cart and builds texts of the form "name:version", with the missing dependencies of an
// entry placed before the entry itself. Terms are collected on the way; with none the request is
// finished at once, otherwise it waits for answerAdditionalLicense().
void ContainerProvider::onInstall(QObject *context)
{
    // The dialog is modal; a second request while one waits would only race it.
    if (m_licenseAnswer)
        return;

    QStringList installList;
    QSet<QString> listed;
    QList<TermsRecord> terms;
    // Keys are stored from the full "name:version" text but looked up from the bare name, so
    // installNameKey() and cartNameKey() must agree for the same container, or it would be listed
    // twice.
    const auto list = [&](const QString &text) {
        installList.append(text);
        listed.insert(installNameKey(text));
    };

    // Installed names are compared exactly, while catalogue entries are grouped by their cart key,
    // since several entries can share one.
    const QSet<QString> installed(m_installedContainers.cbegin(), m_installedContainers.cend());
    QHash<QString, QList<const ContainerModel *>> byName;
    for (const auto &entry : m_containers)
        byName[cartNameKey(entry->name)].append(entry.get());

    for (const ContainerModel *entry : m_cartList.entries()) {
        if (!entry->inCart || entry->isInstalled || !entry->isSupported)
            continue;

        if (!entry->mandatoryDependencies.isEmpty()) {
            // Both flags carry over from one dependency to the next of the same entry.
            bool installable = true;
            bool supported = true;
            for (const QString &dependency : entry->mandatoryDependencies) {
                if (installed.contains(dependency))
                    continue;
                for (const ContainerModel *match : byName.value(cartNameKey(dependency))) {
                    const ContainerModelArchSpecific *record =
                        match->getArchSpecific(getSafeArchitecture(*match));
                    // Terms are gathered even if the dependency turns out to be listed already.
                    // Repeats do no harm, because transformTerms() merges equal titles.
                    if (record && !record->additionalTerms.isEmpty())
                        terms.append(namedTerms(record->additionalTerms, dependency));
                    installable = match->isInstalled ? false : match->isSupported;
                    supported = match->isSupported;
                }
                // Three outcomes follow: an installable dependency not listed yet is added as
                // "latest"; one that is supported but already listed or installed is passed over;
                // an unsupported one ends the whole request.
                if (!listed.contains(cartNameKey(dependency)) && installable) {
                    list(dependency + QStringLiteral(":latest"));
                    continue;
                }
                if (supported)
                    continue;
                showErrorMsg(context, entry->name + QStringLiteral(" depend on ") + dependency +
                                          QStringLiteral(" which isn't supported by device."));
                // Nothing has been handed on at this point and the cart is untouched, so the user
                // can change it and try again.
                return;
            }
        }

        if (const ContainerModelArchSpecific *record =
                entry->getArchSpecific(getSafeArchitecture(*entry));
            record && !record->additionalTerms.isEmpty())
            terms.append(namedTerms(record->additionalTerms, entry->name));

        // The user's choice comes first, then the first entry of the version list, then "latest".
        QString version;
        if (entry->selectedVersion)
            version = *entry->selectedVersion;
        else if (!entry->versions.isEmpty())
            version = entry->versions.constFirst();
        else
            version = QStringLiteral("latest");
        // The first listing wins. If an earlier entry already brought this one in as a dependency,
        // its "latest" text stays and the version worked out above is not used.
        if (!listed.contains(cartNameKey(entry->name)))
            list(entry->name + QLatin1Char(':') + version);
    }

    if (terms.isEmpty()) {
        finishInstall(installList);
        return;
    }
    // From here on only texts are kept: the entries may be replaced while the dialog is open.
    const QPointer<QObject> from(context);
    // A null QPointer cannot tell "never had a context" from "context destroyed", so the
    // difference is recorded now for stillShown().
    const bool hadContext = context != nullptr;
    // A refusal leaves the cart as it is, because it is finishInstall() that clears it.
    additionalLicenseAlert(context, terms, [this, installList, from, hadContext](bool accepted) {
        if (!accepted) {
            if (stillShown(from, hadContext))
                showErrorMsg(from, QStringLiteral("Additional terms not accepted."));
            return;
        }
        finishInstall(installList);
    });
}

void ContainerProvider::finishInstall(const QStringList &installList)
{
    installContainers(installList);
    clearCart();
    // The count covers the dependencies too: one cart entry with two missing dependencies is
    // announced as 3 containers.
    showInfoMsg(m_context, QStringLiteral("Initiated installation of ") +
                               QString::number(installList.size()) +
                               QStringLiteral(" container(s)."));
    // With this object as the timer's context, the call is dropped if the provider is destroyed
    // first.
    QTimer::singleShot(durations::freshHomeAfterInstall, this,
                       [this] { emit freshHomeRequested(); });
}

void ContainerProvider::additionalLicenseAlert(QObject *, const QList<TermsRecord> &records,
                                               std::function<void(bool)> done)
{
    QVariantList items;
    const auto titles = transformTerms(records);
    items.reserve(titles.size());
    for (const auto &[title, address] : titles)
        items.append(
            QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("address"), address}});

    // Without a dialog to ask, nothing was accepted.
    if (!isSignalConnected(
            QMetaMethod::fromSignal(&ContainerProvider::additionalLicenseRequested))) {
        done(false);
        return;
    }
    // The answer must be stored before the signal goes out, since a directly connected dialog may
    // call answerAdditionalLicense() while the emit is still running. While it is set, onInstall()
    // turns further requests away.
    m_licenseAnswer = std::move(done);
    emit installPendingChanged();
    emit additionalLicenseRequested(items);
}

void ContainerProvider::answerAdditionalLicense(bool accepted)
{
    // A second or late answer finds nothing waiting and is ignored, so one request cannot be
    // finished twice.
    if (!m_licenseAnswer)
        return;
    // Cleared before the call: the answer may start the next request.
    auto done = std::exchange(m_licenseAnswer, nullptr);
    emit installPendingChanged();
    done(accepted);
}

// Flattens the records into title and address pairs in order of first appearance: a record with
// name "db" and a term "EULA" gives the title "db requires EULA".
QList<std::pair<QString, QString>>
ContainerProvider::transformTerms(const QList<TermsRecord> &records)
{
    QList<std::pair<QString, QString>> titles;
    QHash<QString, qsizetype> position;
    const QString nameKey = QStringLiteral("name");
    for (const TermsRecord &record : records) {
        QString name;
        // The name needs a pass of its own, because it may stand after the terms it belongs to, as
        // when namedTerms() appended it.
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

void ContainerProvider::showInfoMsg(QObject *, const QString &text)
{
    emit infoMsgShown(text);
}

void ContainerProvider::showErrorMsg(QObject *, const QString &text)
{
    emit errorMsgShown(text);
}

} // namespace corvane
