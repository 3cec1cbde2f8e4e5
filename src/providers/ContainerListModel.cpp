/*
 * Holds an ordered list of entry pointers behind a Qt list model and turns each new target list
 * into row signals. A ranked list goes through a linear merge when the current rows carry ranks
 * too, otherwise through set lookups and moves; a third path overwrites rows in place. The entries
 * are shared with their owner, so a status change alters no row here and the refresh methods only
 * announce it. m_ranks runs parallel to m_entries or is empty, and code that changes rows has to
 * keep it so.
 */
#include "providers/ContainerListModel.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

namespace corvane {

ContainerListModel::ContainerListModel(QObject *parent) : QAbstractListModel(parent) {}

int ContainerListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ContainerListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid index, one from another model and one past the last row; at() below
    // asserts its range instead of handling a bad one.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ContainerModel &c = *m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return c.name;
    case SummaryRole:
        // An unset optional becomes an empty string, so a delegate's string binding gets a string
        // and not undefined.
        return c.summary.value_or(QString());
    case DescriptionRole:
        return c.description.value_or(QString());
    case LicenseRole:
        return c.license.value_or(QString());
    case PictureRole:
        return !c.hasPicture() ? QString()
                               : QStringLiteral("image://container/") +
                                     QString::fromLatin1(QUrl::toPercentEncoding(c.name));
    case InCartRole:
        return c.inCart;
    case IsInstalledRole:
        return c.isInstalled;
    case IsSupportedRole:
        return c.isSupported;
    case BeingInstalledRole:
        return c.beingInstalled;
    case IsNewReleaseRole:
        return c.isNewRelease;
    case StatusMessagesRole:
        return c.statusMessages;
    case SelectedVersionRole:
        return c.selectedVersion.value_or(QString());
    case VersionsRole:
        return c.versions;
    case CategoriesRole:
        return c.categories;
    case MandatoryDependenciesRole:
        return c.mandatoryDependencies;
    case CapabilitiesRole:
        return c.capabilities;
    }
    return {};
}

QHash<int, QByteArray> ContainerListModel::roleNames() const
{
    // This replaces the base class's names, so a delegate can reach only the roles listed here; a
    // new role needs a line here as well as a case in data().
    return {
        {NameRole, "name"},
        {SummaryRole, "summary"},
        {DescriptionRole, "description"},
        {LicenseRole, "license"},
        {PictureRole, "picture"},
        {InCartRole, "inCart"},
        {IsInstalledRole, "isInstalled"},
        {IsSupportedRole, "isSupported"},
        {BeingInstalledRole, "beingInstalled"},
        {IsNewReleaseRole, "isNewRelease"},
        {StatusMessagesRole, "statusMessages"},
        {SelectedVersionRole, "selectedVersion"},
        {VersionsRole, "versions"},
        {CategoriesRole, "categories"},
        {MandatoryDependenciesRole, "mandatoryDependencies"},
        {CapabilitiesRole, "capabilities"},
    };
}

void ContainerListModel::setEntries(const QList<ContainerModel *> &target, const QList<int> &ranks)
{
    const bool ranked = ranks.size() == target.size();
    const int before = count();
    // A merge that returns false has not touched a row yet, so the general path below can start
    // from the old rows.
    if (ranked && mergeByRank(target, ranks)) {
        m_ranks = ranks;
        if (count() != before)
            emit countChanged();
        return;
    }
    setEntries(target);
    if (ranked)
        m_ranks = ranks;
}

void ContainerListModel::rewriteEntries(const QList<ContainerModel *> &target,
                                        const QList<int> &ranks)
{
    const int before = count();
    const int after = int(target.size());
    // While the signals below go out, rowOfRank() answers -1 instead of a row worked out from the
    // old order.
    m_ranks.clear(); // until the rows are the target's
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_entries.resize(after);
        endRemoveRows();
    }
    const int kept = std::min(before, after);
    for (int row = 0; row < kept;) {
        if (m_entries[row] == target[row]) {
            ++row;
            continue;
        }
        // Neighbouring rows that differ share one signal. With rows A B C D and target A X Y, row
        // 3 is removed first, then rows 1 to 2 are reported once. No roles are named, since
        // another entry may differ in all of them.
        const int first = row;
        for (; row < kept && m_entries[row] != target[row]; ++row)
            m_entries[row] = target[row];
        emit dataChanged(index(first), index(row - 1));
    }
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_entries.append(target.mid(before));
        endInsertRows();
    }
    if (ranks.size() == target.size())
        m_ranks = ranks;
    else
        m_ranks.clear();
    // Comes last, so a slot on countChanged finds both the rows and their ranks in place.
    if (after != before)
        emit countChanged();
}

// Works in two phases: a plan that may still refuse, then removals and insertions that can't. Each
// step changes m_entries and m_ranks alike. The caller emits countChanged.
bool ContainerListModel::mergeByRank(const QList<ContainerModel *> &target, const QList<int> &ranks)
{
    if (m_ranks.size() != m_entries.size())
        return false;
    // The merge advances through both rank lists once, which works only if they ascend without
    // repeats.
    for (qsizetype i = 1; i < ranks.size(); ++i) {
        if (ranks[i - 1] >= ranks[i])
            return false;
    }
    // Plan first: rows whose rank is not in `ranks` go; a rank found in both must
    // be the same entry, otherwise the ranks belong to another load.
    QList<std::pair<int, int>> removals; // row ranges, ascending
    qsizetype j = 0;
    // With row ranks 1 3 5 7 and new ranks 1 4 7, ranks 3 and 5 have no partner and join into the
    // one range 1 to 2; rank 4 is inserted later at row 1.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        while (j < ranks.size() && ranks[j] < m_ranks[i])
            ++j;
        if (j < ranks.size() && ranks[j] == m_ranks[i]) {
            if (target[j] != m_entries[i])
                return false;
            continue;
        }
        if (!removals.isEmpty() && removals.last().second == i - 1)
            removals.last().second = int(i);
        else
            removals.append({int(i), int(i)});
    }

    // Remove from the end: what moves down is only what stays behind the range.
    for (qsizetype r = removals.size() - 1; r >= 0; --r) {
        const auto [first, last] = removals[r];
        beginRemoveRows({}, first, last);
        m_entries.remove(first, last - first + 1);
        m_ranks.remove(first, last - first + 1);
        endRemoveRows();
    }

    // Insert the new runs, each with one move of the rows behind it.
    qsizetype row = 0;
    for (qsizetype k = 0; k < target.size();) {
        // After the removals each remaining rank also occurs in `ranks`, in the same order, so a
        // mismatch here can only mean new entries before this row.
        if (row < m_entries.size() && m_ranks[row] == ranks[k]) {
            ++row;
            ++k;
            continue;
        }
        qsizetype end = k;
        while (end < target.size() && !(row < m_entries.size() && m_ranks[row] == ranks[end]))
            ++end;
        beginInsertRows({}, int(row), int(row + (end - k) - 1));
        // Opens the whole gap at once with null placeholders; they are filled before
        // endInsertRows(), when views start to read the new rows.
        m_entries.insert(row, end - k, nullptr);
        m_ranks.insert(row, end - k, 0);
        for (qsizetype n = 0; n < end - k; ++n) {
            m_entries[row + n] = target[k + n];
            m_ranks[row + n] = ranks[k + n];
        }
        endInsertRows();
        row += end - k;
        k = end;
    }
    return true;
}

// Matches by pointer and expects each entry at most once in `target`. For rows A B C and target C
// A D: B is removed, C moves from row 1 to row 0, A already fits, and D is inserted at row 2.
void ContainerListModel::setEntries(const QList<ContainerModel *> &target)
{
    // The old ranks describe the old order; the ranked overload sets new ones after this returns.
    m_ranks.clear();
    const int before = count();
    if (m_entries.isEmpty() && !target.isEmpty()) {
        // From nothing: one insert, nothing to match.
        beginInsertRows({}, 0, int(target.size()) - 1);
        m_entries = target;
        endInsertRows();
        emit countChanged();
        return;
    }

    // 1. Drop rows that are not wanted any more, as contiguous ranges from the end.
    const QSet<ContainerModel *> wanted(target.cbegin(), target.cend());
    // Going from the end keeps the row numbers still to be visited valid after each removal.
    for (int row = int(m_entries.size()) - 1; row >= 0;) {
        if (wanted.contains(m_entries[row])) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !wanted.contains(m_entries[first - 1]))
            --first;
        beginRemoveRows({}, first, row);
        m_entries.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // 2. Walk the target: keep, move an existing row up, or insert a run of new rows.
    QSet<ContainerModel *> present(m_entries.cbegin(), m_entries.cend());
    for (int i = 0; i < target.size();) {
        if (i < m_entries.size() && m_entries[i] == target[i]) {
            ++i;
            continue;
        }
        if (present.contains(target[i])) {
            // Rows before i already equal the target, so the entry can only be further down and
            // the move is always upwards, as the destination i requires.
            const int from = int(m_entries.indexOf(target[i], i));
            beginMoveRows({}, from, from, {}, i);
            m_entries.move(from, i);
            endMoveRows();
            ++i;
            continue;
        }
        // The run stops at the first target entry that already has a row, since that one must be
        // moved or kept, not inserted.
        int last = i;
        while (last + 1 < target.size() && !present.contains(target[last + 1]))
            ++last;
        beginInsertRows({}, i, last);
        m_entries.insert(i, last - i + 1, nullptr);
        for (int k = i; k <= last; ++k) {
            m_entries[k] = target[k];
            present.insert(target[k]);
        }
        endInsertRows();
        i = last + 1;
    }

    if (count() != before)
        emit countChanged();
}

namespace {
// Roles that a status pass reports as changed. A view may skip roles missing here, so a new status
// field must be added for its delegates to update.
const QList<int> kStatusRoles{
    ContainerListModel::InCartRole,         ContainerListModel::IsInstalledRole,
    ContainerListModel::IsSupportedRole,    ContainerListModel::BeingInstalledRole,
    ContainerListModel::StatusMessagesRole, ContainerListModel::SelectedVersionRole};
} // namespace

void ContainerListModel::refreshStatus()
{
    // With no rows, count() - 1 would be -1 and the range would have no valid index.
    if (m_entries.isEmpty())
        return;
    emit dataChanged(index(0), index(count() - 1), kStatusRoles);
}

void ContainerListModel::refreshAll()
{
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(count() - 1));
}

// Reads the statusChanged flags but leaves them set: other models hold the same entries, so the
// caller clears them once each model has been told.
void ContainerListModel::refreshChanged()
{
    const int rows = count();
    // The pointer and the row count are kept across the signals, so a slot on dataChanged must not
    // change the rows.
    const ContainerModel *const *entries = m_entries.constData();
    for (int row = 0; row < rows;) {
        if (!entries[row]->statusChanged) {
            ++row;
            continue;
        }
        int last = row;
        while (last + 1 < rows && entries[last + 1]->statusChanged)
            ++last;
        emit dataChanged(index(row), index(last), kStatusRoles);
        row = last + 1;
    }
}

void ContainerListModel::refreshChanged(const std::vector<int> &rows)
{
    const ContainerModel *const *entries = m_entries.constData();
    for (std::size_t k = 0; k < rows.size();) {
        const int first = rows[k];
        if (first < 0 || first >= count() || !entries[first]->statusChanged) {
            ++k;
            continue;
        }
        int last = first;
        // Flagged rows 2 3 5 give two signals, 2 to 3 and 5 to 5. The row that ends a run stays at
        // k and is examined next as a possible start.
        while (++k < rows.size() && rows[k] == last + 1 && entries[last + 1]->statusChanged)
            ++last;
        emit dataChanged(index(first), index(last), kStatusRoles);
    }
}

int ContainerListModel::rowOfRank(int rank) const
{
    // Binary search, so m_ranks must ascend. In ranks 1 4 7, rank 4 gives row 1, while 5 lands on
    // the 7 and gives -1, as does any rank when the list is empty.
    const auto it = std::lower_bound(m_ranks.cbegin(), m_ranks.cend(), rank);
    return it != m_ranks.cend() && *it == rank ? int(it - m_ranks.cbegin()) : -1;
}

} // namespace corvane
