/*
 * Keeps a flat list of containers and turns each new state into the row operations that lead to
 * it. setRows() fixes one position at a time, pairing old and new rows by name, and leaves changes
 * inside a surviving row to updateRow(). Each structural change to m_rows sits between its begin
 * and end call, as attached views require.
 */
#include "providers/InstalledContainersModel.h"

#include <QHash>

namespace corvane {

InstalledContainersModel::InstalledContainersModel(QObject *parent) : QAbstractListModel(parent) {}

int InstalledContainersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InstalledContainersModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case RunningRole:
        return row.running;
    case LockedRole:
        return row.locked;
    case ListedRole:
        return row.listed;
    case ScreenRole:
        return row.screen;
    default:
        return {};
    }
}

QHash<int, QByteArray> InstalledContainersModel::roleNames() const
{
    return {{NameRole, "name"},
            {RunningRole, "running"},
            {LockedRole, "locked"},
            {ListedRole, "listed"},
            {ScreenRole, "screen"}};
}

// The name is not compared, because setRows() calls this only for a row whose name already
// matches. The new value is stored before the signal, so a view that reads back at once sees it.
void InstalledContainersModel::updateRow(int row, const Row &value)
{
    Row &current = m_rows[row];
    QList<int> roles;
    if (current.running != value.running)
        roles.append(RunningRole);
    if (current.locked != value.locked)
        roles.append(LockedRole);
    if (current.listed != value.listed)
        roles.append(ListedRole);
    if (current.screen != value.screen)
        roles.append(ScreenRole);
    if (roles.isEmpty())
        return;
    current = value;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, roles);
}

void InstalledContainersModel::setRows(const QList<Row> &rows)
{
    const int before = count();
    // How many rows of each name the rest of the new list still needs.
    QHash<QString, int> needed;
    for (const Row &row : rows)
        ++needed[row.name];

    // Rows before i already equal the new list. Going from A, B, C to C, A moves C to the front,
    // finds A in place at 1, and leaves B for the trim after the loop.
    for (int i = 0; i < rows.size(); ++i) {
        const Row &wanted = rows.at(i);
        // Rows no later position needs go first, so survivors do not have to move.
        while (i < m_rows.size() && needed.value(m_rows.at(i).name) == 0) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
        // Counted down only after the removals above; earlier, the row meant for this very
        // position could look unneeded and be removed.
        --needed[wanted.name];
        if (i < m_rows.size() && m_rows.at(i).name == wanted.name) {
            updateRow(i, wanted);
            continue;
        }
        int from = -1;
        for (int j = i + 1; j < m_rows.size(); ++j) {
            if (m_rows.at(j).name == wanted.name) {
                from = j;
                break;
            }
        }
        if (from >= 0) {
            // The source lies below the target, so the destination is plain i with no correction
            // for the row taken out.
            beginMoveRows({}, from, from, {}, i);
            m_rows.move(from, i);
            endMoveRows();
            updateRow(i, wanted);
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(i, wanted);
            endInsertRows();
        }
    }
    if (m_rows.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    // Compared once at the end, so inserts and removes that cancel out send no count change.
    if (count() != before)
        emit countChanged();
}

} // namespace corvane
