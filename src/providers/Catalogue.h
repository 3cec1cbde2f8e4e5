#pragma once

#include "models/CategoryModel.h"
#include "models/ContainerModel.h"
#include "providers/ContainerFilterModel.h"
#include "providers/ContainerListModel.h"
#include "providers/PictureIndex.h"

#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace corvane {

class ContainerService;

// The catalogue: every entry (the store owns them), the section tree, the
// entries shown after the filters, and the version check that comes with the download.
class Catalogue : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Catalogue)
    Q_PROPERTY(corvane::ContainerListModel *containers READ containersModel CONSTANT FINAL)
    Q_PROPERTY(
        corvane::ContainerFilterModel *displayedContainers READ displayedModel CONSTANT FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    // The side bar's tree, sections in side-bar order, each
    // {name, iconText, iconFamily, children: [{name, iconText, iconFamily}]}.
    // Rebuilt only when the tree changes.
    Q_PROPERTY(QVariantList categoryTree READ categoryTree NOTIFY categoryTreeChanged FINAL)

public:
    using Entries = std::vector<std::unique_ptr<ContainerModel>>;

    explicit Catalogue(ContainerService &service, QObject *parent = nullptr);

    const Entries &containers() const { return m_containers; }
    ContainerListModel *containersModel() { return &m_all; }
    ContainerFilterModel *displayedModel() { return &m_displayed; }
    const ContainerFilterModel &displayed() const { return m_displayed; }
    ContainerFilterModel &displayed() { return m_displayed; }
    bool isLoading() const { return m_isLoading; }
    Categories &categories() { return m_categories; }
    const Categories &categories() const { return m_categories; }
    QVariantList categoryTree() const { return m_categoryTree; }
    // The entries' pictures by name, for image providers on other threads.
    std::shared_ptr<const PictureIndex> pictureIndex() const { return m_pictures; }
    // Per catalogue position: its row among the entries sorted by name.
    const std::vector<int> &sortedRank() const { return m_sortedRank; }

    // Loads the catalogue; notifies once at the end.
    Q_INVOKABLE void getContainers();
    // Replaces the catalogue as a load does, for loads and tests.
    void setCatalogue(Entries entries);
    // The entry of that name (exact), or null.
    ContainerModel *containerByName(const QString &name) const;

    // ---- version check (Catalogue_update.cpp) ----
    // The published build number ("-1" on any failure).
    void getBuildnumber(std::function<void(QString)> done);
    // Outside local mode: compares the published build with ours and emits displayUpdateInfo.
    Q_INVOKABLE void checkForUpdate();
    // Our own build number: the part of the version text after "+", or "".
    static QString ownBuildNumber();
    static QString buildNumberOf(const QString &versionText);

signals:
    void isLoadingChanged();
    void categoryTreeChanged();
    // The new entries are in place but not yet shown: the cart works their status out.
    void entriesReplaced();
    // A catalogue load has ended (after its notification).
    void containersLoaded();
    void notified();
    // A different build is published: show the update notice for `durationMs`.
    void displayUpdateInfo(const QString &publishedBuild, int durationMs);

private:
    void rebuildCategoryTree();
    QList<ContainerModel *> sortByName();

    ContainerService &m_service;
    Entries m_containers;
    ContainerListModel m_all;
    ContainerFilterModel m_displayed;
    bool m_isLoading = true;
    Categories m_categories;
    QVariantList m_categoryTree;
    std::shared_ptr<PictureIndex> m_pictures = std::make_shared<PictureIndex>();
    std::vector<int> m_sortedRank;
};

} // namespace corvane
