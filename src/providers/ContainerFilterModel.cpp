/*
 * Holds the filter choices and turns the name-sorted catalogue into the rows shown. A setter only
 * stores its choice; applyFilters works the rows out through the index when it is usable,
 * otherwise through the chain of filter methods. setSource and replaceSource bring in a new
 * catalogue, and m_filtersRun decides whether replaceSource shows it filtered or whole. Whichever
 * method changes the rows ends by copying them to the grid's model.
 */
#include "providers/ContainerFilterModel.h"

#include <QStringMatcher>

#include <algorithm>
#include <numeric>

namespace corvane {

ContainerFilterModel::ContainerFilterModel(QObject *parent) : ContainerListModel(parent)
{
    // Status passes change rows here between filter runs, when the grid's rows
    // are the same entries in the same order.
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                // The row numbers are passed on unchanged, so they must fit the grid's rows. While
                // the counts differ nothing is forwarded, and syncGridRows brings the grid in step
                // afterwards.
                if (m_gridRows.count() == count())
                    emit m_gridRows.dataChanged(m_gridRows.index(from.row()),
                                                m_gridRows.index(to.row()), roles);
            });
}

void ContainerFilterModel::syncGridRows()
{
    // Reads entries(), so it has to run after setEntries; called earlier it would hand the grid
    // the previous rows.
    m_gridRows.rewriteEntries(entries(), {});
}

namespace {

// Keeps the entries that pass the test, in their given order. Each pointer is dereferenced, so the
// list must hold no nulls.
template <typename Test>
QList<ContainerModel *> keep(const QList<ContainerModel *> &entries, Test test)
{
    QList<ContainerModel *> result;
    result.reserve(entries.size());
    for (ContainerModel *entry : entries) {
        if (test(*entry))
            result.append(entry);
    }
    return result;
}

} // namespace

void ContainerFilterModel::setSectionFilter(const QString &value)
{
    assign(m_sectionFilter, value, &ContainerFilterModel::sectionFilterChanged);
}

void ContainerFilterModel::setSubSectionFilter(const QString &value)
{
    assign(m_subSectionFilter, value, &ContainerFilterModel::subSectionFilterChanged);
}

void ContainerFilterModel::setLicenseFilter(const QStringList &value)
{
    assign(m_licenseFilter, value, &ContainerFilterModel::licenseFilterChanged);
}

void ContainerFilterModel::setNameFilter(const QString &value)
{
    assign(m_nameFilter, value, &ContainerFilterModel::nameFilterChanged);
}

void ContainerFilterModel::setPublicFilter(bool value)
{
    assign(m_publicFilter, value, &ContainerFilterModel::publicFilterChanged);
}

QList<ContainerModel *>
ContainerFilterModel::filterBySection(const QList<ContainerModel *> &entries) const
{
    if (m_sectionFilter.isEmpty())
        return entries;
    return keep(entries, [this](const ContainerModel &c) {
        return std::any_of(c.section.cbegin(), c.section.cend(),
                           [this](const CategoryData &s) { return s.name == m_sectionFilter; });
    });
}

QList<ContainerModel *>
ContainerFilterModel::filterBySubSection(const QList<ContainerModel *> &entries) const
{
    if (m_subSectionFilter.isEmpty())
        return entries;
    // Any section's reference with that subsection will do.
    return keep(entries, [this](const ContainerModel &c) {
        return std::any_of(c.section.cbegin(), c.section.cend(), [this](const CategoryData &s) {
            return s.subsection == m_subSectionFilter;
        });
    });
}

QList<ContainerModel *>
ContainerFilterModel::filterByArchitecture(const QList<ContainerModel *> &entries) const
{
    // With no device architecture set, an entry passes if it names at least one architecture;
    // otherwise one of its own must equal one of the device's. An entry without architectures is
    // dropped either way.
    return keep(entries, [this](const ContainerModel &c) {
        if (m_deviceArchitectures.isEmpty())
            return !c.arch.isEmpty();
        return std::any_of(c.arch.cbegin(), c.arch.cend(), [this](const QString &a) {
            return containsExact(m_deviceArchitectures, a);
        });
    });
}

QList<ContainerModel *>
ContainerFilterModel::filterByLicense(const QList<ContainerModel *> &entries) const
{
    // An empty choice lets entries without a licence through; once a licence is chosen, they drop
    // out.
    return keep(entries, [this](const ContainerModel &c) {
        return m_licenseFilter.isEmpty() ||
               (c.license && containsExact(m_licenseFilter, *c.license));
    });
}

QList<ContainerModel *>
ContainerFilterModel::filterByPublic(const QList<ContainerModel *> &entries) const
{
    const QStringList &architectures =
        m_deviceArchitectures.isEmpty() ? m_architectures : m_deviceArchitectures;
    // False is a choice too: it looks for records whose isPublic is false and does not switch the
    // filter off.
    const bool wanted = m_publicFilter;
    return keep(entries, [&](const ContainerModel &c) {
        return c.trueForAnyArch(architectures, [wanted](const ContainerModelArchSpecific &record) {
            return record.isPublic == wanted;
        });
    });
}

QList<ContainerModel *>
ContainerFilterModel::filterByName(const QList<ContainerModel *> &entries) const
{
    if (m_nameFilter.isEmpty())
        return keep(entries, [](const ContainerModel &) { return true; });
    // One matcher per run: its table is built once, not per entry.
    const QStringMatcher matcher(m_nameFilter, Qt::CaseSensitive);
    // A match at position 0 counts, hence >= 0. "orch" is found in "pytorch" at 3, while "Orch" is
    // not found there because case matters.
    return keep(entries,
                [&matcher](const ContainerModel &c) { return matcher.indexIn(c.name) >= 0; });
}

QList<ContainerModel *>
ContainerFilterModel::filterChain(const QList<ContainerModel *> &entries) const
{
    // Each filter judges an entry by itself and only drops entries, so the order of the steps
    // affects the work done, not the result.
    QList<ContainerModel *> list = filterBySection(entries);
    list = filterBySubSection(list);
    list = filterByArchitecture(list);
    list = filterByLicense(list);
    list = filterByPublic(list);
    return filterByName(list);
}

FilterChoices ContainerFilterModel::filterChoices() const
{
    // The values are matched to the fields of FilterChoices by position. Several share a type, so
    // two swapped ones would still compile.
    return {m_sectionFilter, m_subSectionFilter, m_deviceArchitectures, m_licenseFilter,
            m_publicFilter,  m_nameFilter,       m_architectures};
}

void ContainerFilterModel::takeSource(const QList<ContainerModel *> &sortedByName)
{
    m_sortedByName = sortedByName;
    m_sortedRanks.resize(m_sortedByName.size());
    // A rank is an entry's position in the sorted list; for three entries the ranks are 0, 1, 2.
    std::iota(m_sortedRanks.begin(), m_sortedRanks.end(), 0);
    m_filterIndex.build(m_sortedByName);
}

QString ContainerFilterModel::summaryOf(const QString &name) const
{
    // The source is sorted by name already: no index of its own needed.
    const auto found = std::lower_bound(
        m_sortedByName.cbegin(), m_sortedByName.cend(), name,
        [](const ContainerModel *entry, const QString &wanted) { return entry->name < wanted; });
    // The search stops at the first name not less than the wanted one: looking for "b" among "a"
    // and "c" it stops at "c", so the name must still be compared. Among equal names the first
    // gives the summary.
    return found != m_sortedByName.cend() && (*found)->name == name
               ? (*found)->summary.value_or(QString())
               : QString();
}

void ContainerFilterModel::setSource(const QList<ContainerModel *> &sortedByName)
{
    takeSource(sortedByName);
    // The choices themselves stay set; they take effect again at the next applyFilters.
    m_filtersRun = false;
    setEntries(m_sortedByName, m_sortedRanks);
    syncGridRows();
}

void ContainerFilterModel::replaceSource(const QList<ContainerModel *> &sortedByName)
{
    takeSource(sortedByName);
    if (m_filtersRun)
        showFiltered();
    else
        setEntries(m_sortedByName, m_sortedRanks);
    syncGridRows();
}

void ContainerFilterModel::showFiltered()
{
    // The chain runs over the entries already sorted by name; every filter keeps
    // the order, so the result needs no sorting of its own.
    if (m_filterIndex.usable()) {
        QList<ContainerModel *> list;
        QList<int> ranks;
        m_filterIndex.run(filterChoices(), list, ranks);
        setEntries(list, ranks);
    } else {
        // The chain yields entries only, so no ranks are passed here.
        setEntries(filterChain(m_sortedByName));
    }
}

void ContainerFilterModel::applyFilters()
{
    // Remembered so that a later replaceSource filters the new catalogue as well.
    m_filtersRun = true;
    showFiltered();
    syncGridRows();
    emit notified();
}

void ContainerFilterModel::getFiltersData(const Entries &entries)
{
    // Starts from the choices already offered, so a later catalogue adds to them and removes none.
    // Working on copies lets each list signal at most once, after all entries are read.
    QStringList architectures = m_architectures;
    QStringList licenses = m_licenses;
    for (const auto &entry : entries) {
        for (const QString &a : entry->arch) {
            if (!architectures.contains(a))
                architectures.append(a);
        }
        if (entry->license && !licenses.contains(*entry->license))
            licenses.append(*entry->license);
    }
    // Architectures are offered sorted, licences in the order they were first met.
    std::sort(architectures.begin(), architectures.end());
    assign(m_architectures, architectures, &ContainerFilterModel::architecturesChanged);
    assign(m_licenses, licenses, &ContainerFilterModel::licensesChanged);
}

void ContainerFilterModel::clearAllFilters()
{
    // The section, subsection and device architectures are left as they are. The rows below are
    // the whole sorted source all the same, since no filter runs here.
    setPublicFilter(false);
    setNameFilter(QString());
    setLicenseFilter(QStringList());
    m_filtersRun = false;
    setEntries(m_sortedByName, m_sortedRanks);
    syncGridRows();
    emit notified();
}

} // namespace corvane
