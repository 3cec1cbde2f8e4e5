// Catalogue loads: a saved copy first, the download in its place, and where
// what is shown came from.
#include "providers/Catalogue.h"

#include "services/ContainerService.h"

#include <QLocale>

#include <memory>

namespace corvane {

namespace {

Catalogue::Origin originOf(CatalogueOrigin origin)
{
    switch (origin) {
    case CatalogueOrigin::Downloaded:
        return Catalogue::Origin::Downloaded;
    case CatalogueOrigin::LocalFile:
        return Catalogue::Origin::LocalFile;
    case CatalogueOrigin::Saved:
        return Catalogue::Origin::Saved;
    case CatalogueOrigin::Shipped:
        return Catalogue::Origin::Shipped;
    case CatalogueOrigin::Nothing:
        break;
    }
    return Catalogue::Origin::Nothing;
}

} // namespace

void Catalogue::getContainers()
{
    // Only while nothing is shown may a saved copy stand in; the download's
    // outcome then takes its place in place.
    const bool savedFirst = m_isLoading;
    auto savedShown = std::make_shared<bool>(false);
    m_service.loadCatalogue(this, savedFirst, [this, savedShown](CatalogueLoad load) {
        const bool early = load.early;
        applyLoad(std::move(load), *savedShown ? Replacement::InPlace : Replacement::Whole);
        *savedShown = *savedShown || early;
    });
}

void Catalogue::retry()
{
    if (m_retrying)
        return;
    m_retrying = true;
    emit retryingChanged();
    m_service.loadCatalogue(this, false, [this](CatalogueLoad load) {
        m_retrying = false;
        emit retryingChanged();
        // After another failure what is shown stays as it is, line and all.
        if (load.origin == CatalogueOrigin::Downloaded && !load.partial)
            applyLoad(std::move(load), Replacement::InPlace);
    });
}

void Catalogue::applyLoad(CatalogueLoad load, Replacement how)
{
    setOrigin(originOf(load.origin), load.savedAt, load.early);
    if (!load.keepsEarly) {
        setCatalogue(std::move(load.entries), how);
        return;
    }
    // The saved copy on screen stands; only the line changed.
    emit notified();
    emit containersLoaded();
}

void Catalogue::setOrigin(Origin origin, const QDateTime &savedAt, bool downloadPending)
{
    const QDateTime when = origin == Origin::Saved ? savedAt : QDateTime();
    if (origin != m_origin || when != m_savedAt) {
        m_origin = origin;
        m_savedAt = when;
        emit originChanged();
    }
    m_downloadPending = downloadPending;
    QString notice;
    // Nothing is said while the download may still answer.
    if (!m_downloadPending && m_origin == Origin::Saved) {
        notice = QStringLiteral("Saved catalogue from ") +
                 QLocale::c().toString(m_savedAt.toLocalTime(), u"d MMM yyyy, HH:mm") +
                 QStringLiteral(u" — the catalogue server cannot be reached.");
    } else if (m_origin == Origin::Shipped) {
        notice = QStringLiteral(u"Shipped catalogue — the catalogue server cannot be reached.");
    }
    if (notice != m_originNotice) {
        m_originNotice = notice;
        emit originNoticeChanged();
    }
}

} // namespace corvane
