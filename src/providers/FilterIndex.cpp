/*
 * Narrows a name-sorted catalogue to the entries that pass the filter choices, comparing integers
 * and bit masks in place of texts. build() numbers each distinct text through a table and packs an
 * entry into a Row; run() translates the choices through the same tables, then tests the rows in
 * order. build() has to come first, and the masks are complete only while usable() is true.
 */
#include "providers/FilterIndex.h"

#include <QHash>
#include <QStringMatcher>

namespace corvane {

namespace {

// A new text gets the table's current size as its number, so numbers run from 0 without gaps and
// table[id] gives the text back. Both containers must therefore grow together.
int intern(QHash<QString, int> &ids, QStringList &table, const QString &text)
{
    auto it = ids.constFind(text);
    if (it != ids.constEnd())
        return *it;
    const int id = int(table.size());
    table.append(text);
    ids.insert(text, id);
    return id;
}

} // namespace

int FilterIndex::indexOf(const QStringList &table, const QString &text)
{
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table[i] == text)
            return int(i);
    }
    return -1;
}

void FilterIndex::build(const QList<ContainerModel *> &sorted)
{
    *this = FilterIndex();
    m_entries = sorted;
    m_rows.reserve(std::size_t(sorted.size()));
    QHash<QString, int> archIds, licenseIds, sectionIds, subsectionIds;
    qsizetype nameChars = 0;
    for (const ContainerModel *entry : sorted)
        nameChars += entry->name.size();
    m_names.reserve(nameChars);

    for (const ContainerModel *entry : sorted) {
        Row row;
        const auto bit = [&](const QString &architecture) -> Mask {
            const int id = intern(archIds, m_architectures, architecture);
            // Number 3 gives the mask 8. From 64 on the shift would be undefined, so such an
            // architecture gets no bit and the index ends up unusable.
            return id < 64 ? Mask(1) << id : 0;
        };
        for (const QString &a : entry->arch)
            row.arch |= bit(a);
        // A record that is neither public nor private sets no availability bit, but its
        // architecture is still numbered and counts towards the limit of 64.
        for (const auto &[architecture, record] : entry->archSpecific) {
            if (record.isPublic == true)
                row.publicArch |= bit(architecture);
            else if (record.isPublic == false)
                row.privateArch |= bit(architecture);
            else
                bit(architecture);
        }
        if (entry->license)
            row.license = intern(licenseIds, m_licenses, *entry->license);
        // The references of all entries lie end to end: with 2 for the first entry and 3 for the
        // second, the second row starts at 2 and counts 3.
        row.firstSection = int(m_sectionIds.size());
        row.sectionCount = int(entry->section.size());
        for (const CategoryData &reference : entry->section) {
            m_sectionIds.push_back(intern(sectionIds, m_sections, reference.name));
            m_subsectionIds.push_back(intern(subsectionIds, m_subsections, reference.subsection));
        }
        row.nameOffset = int(m_names.size());
        row.nameLength = int(entry->name.size());
        m_names += entry->name;
        m_rows.push_back(row);
    }
    m_usable = m_architectures.size() <= 64;
}

// An architecture without a number adds no bit. The shift relies on numbers below 64, which holds
// only for a usable index.
FilterIndex::Mask FilterIndex::maskOf(const QStringList &architectures) const
{
    Mask mask = 0;
    for (const QString &a : architectures) {
        const int id = indexOf(m_architectures, a);
        if (id >= 0)
            mask |= Mask(1) << id;
    }
    return mask;
}

void FilterIndex::run(const FilterChoices &choices, QList<ContainerModel *> &passed, QList<int> &ranks) const
{
    passed.clear();
    ranks.clear();
    // A chosen name the catalogue never uses matches nothing (id -2).
    const auto choiceId = [](const QStringList &table, const QString &choice) {
        if (choice.isEmpty())
            return -1;
        const int id = indexOf(table, choice);
        return id < 0 ? -2 : id;
    };
    const int section = choiceId(m_sections, choices.section);
    const int subsection = choiceId(m_subsections, choices.subSection);
    const Mask device = maskOf(choices.deviceArchitectures);
    const bool anyArchitecture = choices.deviceArchitectures.isEmpty();
    const Mask available = maskOf(anyArchitecture ? choices.catalogueArchitectures : choices.deviceArchitectures);
    std::vector<bool> licenseWanted(std::size_t(m_licenses.size()), false);
    for (const QString &l : choices.licenses) {
        const int id = indexOf(m_licenses, l);
        if (id >= 0)
            licenseWanted[std::size_t(id)] = true;
    }
    // Licences the catalogue lacks were dropped above, yet the choice still counts as made: if
    // only such names are chosen, no row passes.
    const bool anyLicense = choices.licenses.isEmpty();
    const QStringMatcher matcher(choices.name, Qt::CaseSensitive);
    const bool anyName = choices.name.isEmpty();

    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        if (section != -1 || subsection != -1) {
            // The two flags are collected separately, so different references of one entry may
            // satisfy the section and the subsection.
            bool sectionOk = section == -1, subsectionOk = subsection == -1;
            for (int k = row.firstSection; k < row.firstSection + row.sectionCount; ++k) {
                sectionOk = sectionOk || m_sectionIds[std::size_t(k)] == section;
                subsectionOk = subsectionOk || m_subsectionIds[std::size_t(k)] == subsection;
            }
            if (!sectionOk || !subsectionOk)
                continue;
        }
        if (anyArchitecture ? row.arch == 0 : (row.arch & device) == 0)
            continue;
        if (!anyLicense && (row.license < 0 || !licenseWanted[std::size_t(row.license)]))
            continue;
        if (((choices.isPublic ? row.publicArch : row.privateArch) & available) == 0)
            continue;
        // Searching only the row's slice of m_names keeps a match from spanning two neighbouring
        // names.
        if (!anyName && matcher.indexIn(QStringView(m_names).mid(row.nameOffset, row.nameLength)) < 0)
            continue;
        passed.append(m_entries[qsizetype(i)]);
        ranks.append(int(i));
    }
}

} // namespace corvane
