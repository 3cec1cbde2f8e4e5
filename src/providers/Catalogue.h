#pragma once

#include "models/CategoryModel.h"
#include "models/ContainerModel.h"
#include "providers/ContainerFilterModel.h"
#include "providers/ContainerListModel.h"
#include "providers/PictureIndex.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace corvane {

class ContainerService;
struct CatalogueLoad;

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
    // Where the entries shown came from, and for a saved copy when it was downloaded.
    Q_PROPERTY(corvane::Catalogue::Origin origin READ origin NOTIFY originChanged FINAL)
    Q_PROPERTY(QDateTime savedAt READ savedAt NOTIFY originChanged FINAL)
    // The home screen's line when what is shown is not a fresh download and the
    // download has given up; empty otherwise.
    Q_PROPERTY(QString originNotice READ originNotice NOTIFY originNoticeChanged FINAL)
    // retry() is under way.
    Q_PROPERTY(bool retrying READ retrying NOTIFY retryingChanged FINAL)

public:
    using Entries = std::vector<std::unique_ptr<ContainerModel>>;
    enum class Origin { Nothing, Downloaded, LocalFile, Saved, Shipped };
    Q_ENUM(Origin)
    // How a new catalogue takes the place of the shown one. In place, entries of
    // the same name keep their objects, so their rows, cart membership and chosen
    // versions stay, and the filters that ran run again over the new entries.
    enum class Replacement { Whole, InPlace };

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
    Origin origin() const { return m_origin; }
    QDateTime savedAt() const { return m_savedAt; }
    QString originNotice() const { return m_originNotice; }
    bool retrying() const { return m_retrying; }
    // The entries' pictures by name, for image providers on other threads.
    std::shared_ptr<const PictureIndex> pictureIndex() const { return m_pictures; }
    // Per catalogue position: its row among the entries sorted by name.
    const std::vector<int> &sortedRank() const { return m_sortedRank; }

    // ---- loads (Catalogue_load.cpp) ----
    // Loads the catalogue; notifies once at the end. The first load shows a saved
    // copy first when there is one, and the download then replaces it in place.
    Q_INVOKABLE void getContainers();
    // Downloads the catalogue again; only a fresh download replaces what is shown
    // (in place).
    Q_INVOKABLE void retry();
    // Replaces the catalogue as a load does, for loads and tests.
    void setCatalogue(Entries entries, Replacement how = Replacement::Whole);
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
    void originChanged();
    void originNoticeChanged();
    void retryingChanged();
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
    Entries adoptByName(Entries &entries);
    void applyLoad(CatalogueLoad load, Replacement how);
    void setOrigin(Origin origin, const QDateTime &savedAt, bool downloadPending);

    ContainerService &m_service;
    Entries m_containers;
    ContainerListModel m_all;
    ContainerFilterModel m_displayed;
    bool m_isLoading = true;
    Categories m_categories;
    QVariantList m_categoryTree;
    std::shared_ptr<PictureIndex> m_pictures = std::make_shared<PictureIndex>();
    std::vector<int> m_sortedRank;
    Origin m_origin = Origin::Nothing;
    QDateTime m_savedAt;
    bool m_downloadPending = false; // a saved copy is shown, the download goes on
    QString m_originNotice;
    bool m_retrying = false;
};

} // namespace corvane
