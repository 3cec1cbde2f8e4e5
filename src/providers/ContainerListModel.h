#pragma once

#include "models/ContainerModel.h"

#include <QAbstractListModel>
#include <QList>

#include <vector>

namespace corvane {

// A view on some of the store's entries (displayed, cart, all). It never resets:
// a new list of entries is applied as removes, inserts and moves, and a status
// pass as dataChanged, so views keep their scroll position and delegates.
class ContainerListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        SummaryRole,
        DescriptionRole,
        LicenseRole,
        PictureRole, // image provider address, or empty for the placeholder
        InCartRole,
        IsInstalledRole,
        IsSupportedRole,
        BeingInstalledRole,
        IsNewReleaseRole,
        StatusMessagesRole,
        SelectedVersionRole,
        VersionsRole,
        CategoriesRole,
        MandatoryDependenciesRole,
        CapabilitiesRole,
    };
    Q_ENUM(Role)

    explicit ContainerListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    const QList<ContainerModel *> &entries() const { return m_entries; }
    ContainerModel *at(int row) const { return m_entries.value(row); }

    // Brings the rows to `entries` with the fewest row changes it can find.
    void setEntries(const QList<ContainerModel *> &entries);
    // The same for lists that are both in one fixed order: `ranks` gives each entry's
    // position in that order (strictly increasing). Rows are then matched by a linear
    // merge instead of hashing. Falls back to setEntries when the rows have no ranks.
    void setEntries(const QList<ContainerModel *> &entries, const QList<int> &ranks);
    // Row i takes entries[i]: rows that now hold another entry report dataChanged and
    // only the count changes at the end. A view keeps its delegates where they are and
    // redraws only what they show, where setEntries would move them.
    void rewriteEntries(const QList<ContainerModel *> &entries, const QList<int> &ranks);
    // The entries' status fields changed: tell the views, rows stay.
    void refreshStatus();
    // Every field may have changed (a catalogue replaced in place): rows stay.
    void refreshAll();
    // The same for the entries whose `statusChanged` is set only: one dataChanged
    // per run of such rows.
    void refreshChanged();
    // The same for these rows only (ascending), when the caller knows them.
    void refreshChanged(const std::vector<int> &rows);
    // Whether every row has a rank, and the row of the entry of that rank (-1: none).
    bool hasRanks() const { return m_ranks.size() == m_entries.size(); }
    int rowOfRank(int rank) const;

signals:
    void countChanged();

private:
    bool mergeByRank(const QList<ContainerModel *> &entries, const QList<int> &ranks);

    QList<ContainerModel *> m_entries;
    QList<int> m_ranks; // empty, or the rank of every row
};

} // namespace corvane
