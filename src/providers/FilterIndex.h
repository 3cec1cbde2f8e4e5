#pragma once

#include "models/ContainerModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace corvane {

// The filter choices, as the store holds them.
struct FilterChoices
{
    QString section;
    QString subSection;
    QStringList deviceArchitectures;
    QStringList licenses;
    bool isPublic = false;
    QString name;
    QStringList catalogueArchitectures; // for the availability test without a device
};

// The entries of one catalogue load, sorted by name, with the texts the filters
// compare turned into small numbers once. The chain then reads one compact row
// per entry instead of chasing the entries' lists and texts; it gives exactly the
// result of the six filters run one after the other (a test holds it to that).
class FilterIndex
{
public:
    // `sorted`: the entries in name order. Entries must outlive the index.
    void build(const QList<ContainerModel *> &sorted);
    // False when the catalogue names too many distinct architectures for the masks;
    // the caller then runs the plain filters.
    bool usable() const { return m_usable; }

    // The entries that pass, in name order, and their positions in that order.
    void run(const FilterChoices &choices, QList<ContainerModel *> &passed, QList<int> &ranks) const;

private:
    using Mask = quint64;
    struct Row
    {
        Mask arch = 0;        // the entry's `arch` list
        Mask publicArch = 0;  // records with "public": true
        Mask privateArch = 0; // records with "public": false
        int license = -1;     // index in m_licenses, -1 without a licence
        int firstSection = 0; // into m_sectionIds / m_subsectionIds
        int sectionCount = 0;
        int nameOffset = 0;   // into m_names
        int nameLength = 0;
    };

    Mask maskOf(const QStringList &architectures) const;
    static int indexOf(const QStringList &table, const QString &text);

    bool m_usable = false;
    QList<ContainerModel *> m_entries;
    std::vector<Row> m_rows;
    std::vector<int> m_sectionIds;
    std::vector<int> m_subsectionIds;
    QStringList m_architectures;
    QStringList m_licenses;
    QStringList m_sections;
    QStringList m_subsections;
    QString m_names; // every name, one after the other
};

} // namespace corvane
