// The device's installed rows: what the device panel lists.
#include "providers/Device.h"

#include "utils/DebugLog.h"

namespace corvane {

Device::Device(ContainerService &service, Notices &notices, QObject *parent)
    : QObject(parent), m_service(service), m_notices(notices), m_statusLock(this),
      m_installedRows(this)
{
    for (const auto changed :
         {&Device::installedContainersChanged, &Device::runningContainersChanged,
          &Device::lockedContainersChanged, &Device::screensSettingsChanged})
        connect(this, changed, this, &Device::syncInstalledRows);
}

void Device::setCatalogueNames(QSet<QString> names)
{
    m_catalogueNames = std::move(names);
    syncInstalledRows();
}

void Device::syncInstalledRows()
{
    QList<InstalledContainersModel::Row> rows;
    rows.reserve(m_installedContainers.size());
    for (const QString &name : std::as_const(m_installedContainers)) {
        InstalledContainersModel::Row row;
        row.name = name;
        row.running = m_runningContainers.contains(name);
        row.locked = m_lockedContainers.contains(name);
        row.listed = m_catalogueNames.contains(name);
        // A setting that is not a text cannot be shown as a choice: the hint stays.
        const auto screen = m_screensSettings.constFind(name);
        if (screen != m_screensSettings.constEnd() && screen->typeId() == QMetaType::QString)
            row.screen = *screen;
        rows.append(row);
    }
    m_installedRows.setRows(rows);
}

QString Device::installedContainerAt(int row) const
{
    // The name is read again now: the tap may come after the list changed.
    if (row < 0 || row >= m_installedContainers.size()) {
        debugLine(QStringLiteral("error -> no installed container at position %1 of %2")
                      .arg(row)
                      .arg(m_installedContainers.size()));
        return {};
    }
    const QString name = m_installedContainers.at(row);
    if (!m_catalogueNames.contains(name)) {
        debugLine(QStringLiteral("error -> no catalogue entry named ") + name);
        return {};
    }
    return name;
}

} // namespace corvane
