// What the device panel needs beyond the device fields: the installed rows,
// the user-activity event of its fields and the way to a detail screen.
#include "providers/ContainerProvider.h"

#include "utils/DebugLog.h"
#include "utils/UserEvent.h"

namespace corvane {

void ContainerProvider::connectInstalledRows()
{
    m_installedRows.setParent(this);
    for (const auto changed :
         {&ContainerProvider::installedContainersChanged,
          &ContainerProvider::runningContainersChanged, &ContainerProvider::lockedContainersChanged,
          &ContainerProvider::screensSettingsChanged})
        connect(this, changed, this, &ContainerProvider::syncInstalledRows);
    connect(this, &ContainerProvider::containersLoaded, this, [this] {
        m_catalogueNames.clear();
        for (const auto &entry : m_containers)
            m_catalogueNames.insert(entry->name);
        syncInstalledRows();
    });
}

void ContainerProvider::syncInstalledRows()
{
    QList<InstalledContainersModel::Row> rows;
    rows.reserve(m_installedContainers.size());
    for (const QString &name : m_installedContainers) {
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

void ContainerProvider::raiseUserEvent()
{
    m_userEvent->raiseEvent();
}

bool ContainerProvider::selectInstalledContainer(int row)
{
    // The name is read again now: the tap may come after the list changed.
    if (row < 0 || row >= m_installedContainers.size()) {
        debugLine(QStringLiteral("error -> no installed container at position %1 of %2")
                      .arg(row)
                      .arg(m_installedContainers.size()));
        return false;
    }
    const QString name = m_installedContainers.at(row);
    if (!containerByName(name)) {
        debugLine(QStringLiteral("error -> no catalogue entry named ") + name);
        return false;
    }
    setSelectedContainerName(name);
    return true;
}

} // namespace corvane
