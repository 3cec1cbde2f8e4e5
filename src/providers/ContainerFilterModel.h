#pragma once

#include "providers/ContainerListModel.h"
#include "providers/FilterIndex.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace corvane {

// The entries the home screen shows: the catalogue sorted by name, narrowed by
// the filter choices, which are this model's properties. Setting a choice
// changes nothing shown until applyFilters() runs.
class ContainerFilterModel : public ContainerListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContainerFilterModel)
    // Every architecture and licence the catalogue names (the choices offered).
    Q_PROPERTY(QStringList architectures READ architectures NOTIFY architecturesChanged FINAL)
    Q_PROPERTY(QStringList licenses READ licenses NOTIFY licensesChanged FINAL)
    Q_PROPERTY(QString sectionFilter READ sectionFilter WRITE setSectionFilter NOTIFY
                   sectionFilterChanged FINAL)
    Q_PROPERTY(QString subSectionFilter READ subSectionFilter WRITE setSubSectionFilter NOTIFY
                   subSectionFilterChanged FINAL)
    Q_PROPERTY(QStringList licenseFilter READ licenseFilter WRITE setLicenseFilter NOTIFY
                   licenseFilterChanged FINAL)
    Q_PROPERTY(
        QString nameFilter READ nameFilter WRITE setNameFilter NOTIFY nameFilterChanged FINAL)
    Q_PROPERTY(
        bool publicFilter READ publicFilter WRITE setPublicFilter NOTIFY publicFilterChanged FINAL)
    // The same rows for the home grid (see gridRows()).
    Q_PROPERTY(corvane::ContainerListModel *gridRows READ gridRows CONSTANT FINAL)

public:
    using Entries = std::vector<std::unique_ptr<ContainerModel>>;

    explicit ContainerFilterModel(QObject *parent = nullptr);

    QStringList architectures() const { return m_architectures; }
    QStringList licenses() const { return m_licenses; }
    QString sectionFilter() const { return m_sectionFilter; }
    void setSectionFilter(const QString &value);
    QString subSectionFilter() const { return m_subSectionFilter; }
    void setSubSectionFilter(const QString &value);
    QStringList licenseFilter() const { return m_licenseFilter; }
    void setLicenseFilter(const QStringList &value);
    QString nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString &value);
    bool publicFilter() const { return m_publicFilter; }
    void setPublicFilter(bool value);
    // The connected device's architectures (empty or one): the architecture filter.
    void setDeviceArchitectures(const QStringList &value) { m_deviceArchitectures = value; }

    // A new catalogue, already sorted by name: shown whole until the filters run.
    void setSource(const QList<ContainerModel *> &sortedByName);
    // The same in place of the shown catalogue: the filters that ran over it run
    // over the new one, in one change of the rows.
    void replaceSource(const QList<ContainerModel *> &sortedByName);
    // Adds the catalogue's architectures and licences to the choices offered.
    void getFiltersData(const Entries &entries);

    // This model's rows again, brought in step at the end of every change of
    // them, but rewritten where they stand (rewriteEntries) instead of moved:
    // the grid's cards keep their places and only show other entries, which
    // the software renderer redraws far more cheaply than moved cards. This
    // model's own rows follow their entries (persistent indexes included).
    ContainerListModel *gridRows() { return &m_gridRows; }

    // The summary the catalogue gives the entry of that name ("" for none or
    // no such entry). The grid's card bodies read an entry's texts from here,
    // not from a card whose roles may be half way to another row.
    Q_INVOKABLE QString summaryOf(const QString &name) const;

    Q_INVOKABLE void applyFilters();
    Q_INVOKABLE void clearAllFilters();
    QList<ContainerModel *> filterBySection(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterBySubSection(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterByArchitecture(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterByLicense(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterByPublic(const QList<ContainerModel *> &entries) const;
    QList<ContainerModel *> filterByName(const QList<ContainerModel *> &entries) const;
    // The six filters above in turn: what applyFilters shows, computed without its index.
    QList<ContainerModel *> filterChain(const QList<ContainerModel *> &entries) const;
    FilterChoices filterChoices() const;

signals:
    void architecturesChanged();
    void licensesChanged();
    void sectionFilterChanged();
    void subSectionFilterChanged();
    void licenseFilterChanged();
    void nameFilterChanged();
    void publicFilterChanged();
    // The shown rows were worked out again.
    void notified();

private:
    void takeSource(const QList<ContainerModel *> &sortedByName);
    void syncGridRows();
    void showFiltered();

    template <typename T>
    void assign(T &field, const T &value, void (ContainerFilterModel::*changed)())
    {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }

    QStringList m_architectures;
    QStringList m_licenses;
    QString m_sectionFilter;
    QString m_subSectionFilter;
    QStringList m_licenseFilter;
    QString m_nameFilter;
    bool m_publicFilter = false;
    QStringList m_deviceArchitectures;
    // The catalogue sorted by name once per load: the chain keeps that order.
    QList<ContainerModel *> m_sortedByName;
    QList<int> m_sortedRanks; // 0, 1, 2, ... for m_sortedByName
    FilterIndex m_filterIndex;
    bool m_filtersRun = false; // what is shown is the filters' result, not the whole source
    ContainerListModel m_gridRows{this};
};

} // namespace corvane
