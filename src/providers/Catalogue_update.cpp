// The version check: the published build number against our own.
#include "providers/Catalogue.h"

#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

namespace corvane {

void Catalogue::getBuildnumber(std::function<void(QString)> done)
{
    m_service.getBuildnumber(this, std::move(done));
}

QString Catalogue::buildNumberOf(const QString &versionText)
{
    const qsizetype plus = versionText.indexOf(QLatin1Char('+'));
    return plus < 0 ? QString() : versionText.mid(plus + 1);
}

QString Catalogue::ownBuildNumber()
{
    return buildNumberOf(QStringLiteral(CORVANE_VERSION_TEXT));
}

void Catalogue::checkForUpdate()
{
    if (appConfig().isLocal)
        return;
    getBuildnumber([this](const QString &published) {
        // A failed read says nothing about a newer build: no notice then.
        if (published == QLatin1StringView("-1") || published == ownBuildNumber())
            return;
        emit displayUpdateInfo(published, int(durations::updateNotice.count()));
    });
}

} // namespace corvane
