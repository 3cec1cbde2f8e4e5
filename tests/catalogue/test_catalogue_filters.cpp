/*
 * Checks how the container catalogue is narrowed by filters and how the list model behind it is
 * updated. A small fixed table is turned into JSON, parsed by ContainerService and handed to a
 * ContainerProvider; the cases then set filter values, call applyFilters to run the chain, and
 * read the result through the model's name role or as entry pointers. The setters leave the
 * notification to applyFilters, whereas a device architecture message runs the chain itself.
 * Larger cases use random data with fixed seeds and compare two ways to one result, while
 * QAbstractItemModelTester watches the models' signals.
 */
#include "CatalogueFixtures.h"
#include "providers/ContainerListModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QtTest>

using namespace corvane;
namespace json = boost::json;

namespace {

// Name, arch, licence ("" = none), sections "Section/Sub;Section", records "arch:T|F|N;..." (N =
// null)
struct EntryDef
{
    const char *name;
    QStringList arch;
    // Must not be null, because entryFrom reads its first character to tell none from some. The
    // two fields below use nullptr for an absent key instead.
    const char *license;
    const char *sections;
    // F and N are different cases: F is an explicit false, which the private choice matches, while
    // N is a JSON null and matches neither choice.
    const char *records;
};

// The names become JSON keys, so they must be unique: a repeated one would overwrite the earlier
// entry and the comparisons with std::size(kEntries) would fail. The order of the table matters
// too, as it decides the order of containers() and of the licence list. "demo tool" starts in
// lower case, so sorting by character code puts it after Volume.
const EntryDef kEntries[] = {
    {"Volume", {"arm64", "amd64"}, "MIT", "Audio/Players;Video/Codecs", "arm64:T;amd64:F"},
    {"Player", {"armhf"}, "MIT-0", "Audio", "armhf:F"},
    {"NoLicense", {"arm64"}, "", "Demos", "arm64:F"},
    {"PublicOnly", {"arm64"}, "MIT", nullptr, "arm64:T"},
    {"NoRecords", {"arm64"}, "GPL-3.0", nullptr, nullptr},
    {"NoArch", {}, "MIT", nullptr, "arm64:F"},
    {"NullPublic", {"amd64"}, "MIT", nullptr, "amd64:N"},
    {"demo tool", {"amd64"}, "BSD-3-Clause", "Demos", "amd64:F"},
};

// Starts from the fixture's minimal entry and sets just the keys the definition asks for. Volume,
// for example, becomes an entry with two architectures, two section references (Audio with
// Players, Video with Codecs) and two records, arm64 public and amd64 private.
json::object entryFrom(const EntryDef &def)
{
    json::object e = fixtures::minimalEntry();
    json::array arch;
    for (const QString &a : def.arch)
        arch.emplace_back(a.toStdString());
    // Written for an empty list as well, so NoArch gets an empty array here and not a missing key.
    e["arch"] = arch;
    if (*def.license)
        e["license"] = def.license;
    if (def.sections) {
        json::array sections;
        for (const QString &s : QString::fromLatin1(def.sections).split(';')) {
            const QStringList parts = s.split('/');
            json::object ref{{"name", parts[0].toStdString()}, {"icon", "star"}};
            // "Audio" splits into one part and gives a reference without a subsection;
            // "Audio/Players" gives two parts, and the subsection is added together with its icon.
            if (parts.size() > 1) {
                ref["subsection"] = parts[1].toStdString();
                ref["subicon"] = "star";
            }
            sections.push_back(ref);
        }
        e["section"] = sections;
    }
    if (def.records) {
        json::object records;
        for (const QString &r : QString::fromLatin1(def.records).split(';')) {
            const QStringList parts = r.split(':');
            json::object rec = fixtures::record(1000, true);
            // Both branches replace the value the fixture put there. A letter other than N or T
            // ends up as false.
            if (parts[1] == "N")
                rec["public"] = nullptr;
            else
                rec["public"] = parts[1] == "T";
            records[parts[0].toStdString()] = rec;
        }
        // The dot belongs to one flat key; this is not an object nested under "arch".
        e["arch.specific"] = records;
    }
    return e;
}

// Builds the table's catalogue anew on each call, so a caller can hand one over to a store and ask
// for another. Going through serialised text means that the service's own parser makes the
// entries, with its handling of absent keys and nulls.
ContainerService::Catalogue catalogue()
{
    json::object doc;
    for (const EntryDef &def : kEntries)
        doc[def.name] = entryFrom(def);
    QString error;
    auto entries = ContainerService::parseCatalogue(json::serialize(doc), &error);
    Q_ASSERT(error.isEmpty());
    return entries;
}

// Reads the names through the model interface, as a view would, and not from the model's entry
// list. It takes the abstract type so that the grid's rows can be read with it too.
QStringList rows(const QAbstractItemModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.data(model.index(r, 0), ContainerListModel::NameRole).toString());
    return out;
}

QStringList names(const QList<ContainerModel *> &entries)
{
    QStringList out;
    for (const ContainerModel *e : entries)
        out.append(e->name);
    return out;
}

} // namespace

// Every case builds its own store or model, so no filter value or device report carries over and
// the cases can run alone or in another order.
class TestCatalogueFilters : public QObject
{
    Q_OBJECT

private slots:
    // A row holds one value for each filter and the names expected in display order. The private
    // choice (false) is not neutral: it keeps entries that have an explicit false record, so
    // NoRecords and NullPublic appear in no row, and PublicOnly appears in public rows alone.
    void chain_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("subsection");
        QTest::addColumn<QStringList>("device");
        QTest::addColumn<QStringList>("licenses");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        // Four of the eight remain: NoArch falls to the architecture filter, NoRecords has no
        // record, NullPublic's value is null and PublicOnly's is true. Volume stays because of its
        // private amd64 record.
        QTest::newRow("no choice: private records only")
            << ""
            << "" << none << none << false << ""
            << QStringList{"NoLicense", "Player", "Volume", "demo tool"};
        QTest::newRow("public") << ""
                                << "" << none << none << true << ""
                                << QStringList{"PublicOnly", "Volume"};
        QTest::newRow("device arm64, public") << ""
                                              << "" << QStringList{"arm64"} << none << true << ""
                                              << QStringList{"PublicOnly", "Volume"};
        // Once a device architecture is known, its own record decides. Volume is public for arm64,
        // which does not count here, and the other amd64 entries, NullPublic and demo tool, hold
        // null and false.
        QTest::newRow("device amd64, public: Volume's amd64 record is private")
            << ""
            << "" << QStringList{"amd64"} << none << true << "" << QStringList{};
        QTest::newRow("device amd64, private") << ""
                                               << "" << QStringList{"amd64"} << none << false << ""
                                               << QStringList{"Volume", "demo tool"};
        QTest::newRow("device riscv64")
            << ""
            << "" << QStringList{"riscv64"} << none << false << "" << QStringList{};
        // MIT must not match MIT-0, so Player is left out. PublicOnly, NoArch and NullPublic carry
        // MIT as well but fall to the other filters.
        QTest::newRow("licence MIT is whole text")
            << ""
            << "" << none << QStringList{"MIT"} << false << "" << QStringList{"Volume"};
        QTest::newRow("two licences") << ""
                                      << "" << none << QStringList{"MIT-0", "BSD-3-Clause"} << false
                                      << "" << QStringList{"Player", "demo tool"};
        QTest::newRow("licence public") << ""
                                        << "" << none << QStringList{"MIT"} << true << ""
                                        << QStringList{"PublicOnly", "Volume"};
        QTest::newRow("section Audio")
            << "Audio"
            << "" << none << none << false << "" << QStringList{"Player", "Volume"};
        // Section and subsection are matched independently: Volume has Audio in one reference and
        // Codecs in another, and that is enough. Player is dropped because its Audio reference has
        // no subsection.
        QTest::newRow("section Audio, subsection Codecs of Video")
            << "Audio"
            << "Codecs" << none << none << false << "" << QStringList{"Volume"};
        QTest::newRow("subsection alone")
            << ""
            << "Codecs" << none << none << false << "" << QStringList{"Volume"};
        QTest::newRow("section Video, subsection Players of Audio")
            << "Video"
            << "Players" << none << none << false << "" << QStringList{"Volume"};
        QTest::newRow("section Demos")
            << "Demos"
            << "" << none << none << false << "" << QStringList{"NoLicense", "demo tool"};
        QTest::newRow("section demos: case matters")
            << "demos"
            << "" << none << none << false << "" << QStringList{};
        // An entry that names no section counts as Misc. NoArch, NoRecords and NullPublic name
        // none either, but they do not pass the other filters.
        QTest::newRow("section Misc, public")
            << "Misc"
            << "" << none << none << true << "" << QStringList{"PublicOnly"};
        QTest::newRow("name vol: case matters")
            << ""
            << "" << none << none << false << "vol" << QStringList{};
        QTest::newRow("name Vol") << ""
                                  << "" << none << none << false << "Vol" << QStringList{"Volume"};
        QTest::newRow("name o") << ""
                                << "" << none << none << false << "o"
                                << QStringList{"NoLicense", "Volume", "demo tool"};
        QTest::newRow("section Demos, name t")
            << "Demos"
            << "" << none << none << false << "t" << QStringList{"demo tool"};
        QTest::newRow("everything") << "Audio"
                                    << "Players" << QStringList{"arm64"} << QStringList{"MIT"}
                                    << true << "lu" << QStringList{"Volume"};
    }

    void chain()
    {
        QFETCH(QString, section);
        QFETCH(QString, subsection);
        QFETCH(QStringList, device);
        QFETCH(QStringList, licenses);
        QFETCH(bool, isPublic);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        ContainerProvider store;
        store.catalogue().setCatalogue(catalogue());
        // From here on the tester checks after each model signal that rows and indexes are
        // consistent; in QtTest mode a violation fails the case.
        QAbstractItemModelTester tester(store.catalogue().displayedModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Before any filter runs the whole catalogue shows, sorted by character codes.
        QCOMPARE(rows(*store.catalogue().displayedModel()),
                 (QStringList{"NoArch", "NoLicense", "NoRecords", "NullPublic", "Player",
                              "PublicOnly", "Volume", "demo tool"}));
        // The device's architecture arrives as its message, which runs the chain itself.
        for (const QString &architecture : device)
            store.device().onMessage(QStringLiteral("/corvane/_arch"), architecture);
        // The spies are created after the device reports, since a report runs the chain and would
        // add to the single notification counted below.
        QSignalSpy notified(&store, &ContainerProvider::notified);
        QSignalSpy reset(store.catalogue().displayedModel(), &QAbstractItemModel::modelReset);
        store.catalogue().displayed().setSectionFilter(section);
        store.catalogue().displayed().setSubSectionFilter(subsection);
        store.catalogue().displayed().setLicenseFilter(licenses);
        store.catalogue().displayed().setPublicFilter(isPublic);
        store.catalogue().displayed().setNameFilter(name);
        store.catalogue().displayed().applyFilters();
        QCOMPARE(rows(*store.catalogue().displayedModel()), expected);
        QCOMPARE(names(store.catalogue().displayed().entries()), expected);
        // Five setters and one applyFilters give one notification, so the setters must not send
        // their own.
        QCOMPARE(notified.size(), 1);
        // Rows have to change by insertion, removal and move. A reset would invalidate the
        // persistent indexes that views hold.
        QCOMPARE(reset.size(), 0);
        // Filtering never changes entries.
        QCOMPARE(store.catalogue().containers().size(), std::size(kEntries));
    }

    // Calls the filters one by one on a list of its own, reversed so that a filter that sorts its
    // output or falls back to the store's order is caught. With no value set a filter returns its
    // input unchanged; the architecture filter is the exception, as it drops NoArch even when no
    // device has reported.
    void filtersKeepOrderAndNeutralValues()
    {
        ContainerProvider store;
        store.catalogue().setCatalogue(catalogue());
        QList<ContainerModel *> input;
        for (const auto &e : store.catalogue().containers())
            input.append(e.get());
        std::reverse(input.begin(), input.end());
        QCOMPARE(store.catalogue().displayed().filterBySection(input), input);
        QCOMPARE(store.catalogue().displayed().filterBySubSection(input), input);
        QCOMPARE(store.catalogue().displayed().filterByName(input), input);
        QCOMPARE(store.catalogue().displayed().filterByLicense(input), input);
        QCOMPARE(names(store.catalogue().displayed().filterByArchitecture(input)).size(),
                 int(input.size()) - 1); // NoArch
        store.catalogue().displayed().setNameFilter("o");
        // The reversed order is kept, from demo tool to Volume. PublicOnly is missing because its
        // O is a capital; Player and NullPublic have no o at all.
        QCOMPARE(names(store.catalogue().displayed().filterByName(input)),
                 (QStringList{"demo tool", "NoArch", "NoRecords", "NoLicense", "Volume"}));
    }

    // Clearing is not a run of the chain with empty values. It brings back the whole catalogue,
    // including entries such as NoArch that a run drops, and empties the name, licence and public
    // choices, while section, subsection and device architecture stay set for the next run.
    void clearAllFilters()
    {
        ContainerProvider store;
        store.catalogue().setCatalogue(catalogue());
        store.catalogue().displayed().setSectionFilter("Demos");
        store.catalogue().displayed().setSubSectionFilter("Sub");
        store.device().onMessage(QStringLiteral("/corvane/_arch"), QStringLiteral("arm64"));
        store.catalogue().displayed().setLicenseFilter({"MIT"});
        store.catalogue().displayed().setPublicFilter(true);
        store.catalogue().displayed().setNameFilter("x");
        store.catalogue().displayed().applyFilters();
        // No entry has an x in its name or a subsection called Sub, so the list is empty and the
        // later rise to eight comes from the clearing alone.
        QCOMPARE(store.catalogue().displayedModel()->count(), 0);
        QSignalSpy notified(&store, &ContainerProvider::notified);
        store.catalogue().displayed().clearAllFilters();
        QCOMPARE(notified.size(), 1);
        QCOMPARE(store.catalogue().displayedModel()->count(), int(std::size(kEntries)));
        QVERIFY(!store.catalogue().displayed().publicFilter());
        QVERIFY(store.catalogue().displayed().nameFilter().isEmpty());
        QVERIFY(store.catalogue().displayed().licenseFilter().isEmpty());
        QCOMPARE(store.catalogue().displayed().sectionFilter(), QStringLiteral("Demos"));
        QCOMPARE(store.catalogue().displayed().subSectionFilter(), QStringLiteral("Sub"));
        QCOMPARE(store.device().deviceArchitectures(), QStringList{"arm64"});

        // The next run applies the section and the device's architecture again.
        store.catalogue().displayed().setSubSectionFilter({});
        store.catalogue().displayed().setNameFilter("o");
        store.catalogue().displayed().applyFilters();
        // Demos leaves NoLicense and demo tool, both private and both with an o in the name; arm64
        // then removes demo tool, which is for amd64.
        QCOMPARE(rows(*store.catalogue().displayedModel()), QStringList{"NoLicense"});
    }

    // The choices on offer are collected when a catalogue is set, without a run of the chain.
    // Architectures come out sorted, licences in the order in which they are first met, and
    // NoLicense adds no empty text.
    void filtersData()
    {
        ContainerProvider store;
        store.catalogue().setCatalogue(catalogue());
        QCOMPARE(store.catalogue().displayed().architectures(),
                 (QStringList{"amd64", "arm64", "armhf"}));
        QCOMPARE(store.catalogue().displayed().licenses(),
                 (QStringList{"MIT", "MIT-0", "GPL-3.0", "BSD-3-Clause"}));
        QSignalSpy archChanged(&store.catalogue().displayed(),
                               &ContainerFilterModel::architecturesChanged);
        store.catalogue().setCatalogue(catalogue());
        QCOMPARE(archChanged.size(), 0); // nothing new
        QCOMPARE(store.catalogue().displayed().licenses().size(), 4);
    }

    // Rows stay the same objects while filters change: no reset, persistent indexes follow.
    void displayedChangesInPlace()
    {
        ContainerProvider store;
        store.catalogue().setCatalogue(catalogue());
        ContainerListModel *model = store.catalogue().displayedModel();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // The model's row signals keep a persistent index up to date, and removing its row would
        // make it invalid. It therefore shows whether Volume's row really stayed.
        const QPersistentModelIndex volume = model->index(rows(*model).indexOf("Volume"), 0);
        // Each of these texts occurs in Volume, so its row must survive every step. Around it the
        // list shrinks to one row at "V" and grows to four at the empty text, where the private
        // choice still applies.
        for (const char *typed : {"V", "Vo", "Vol", "Vo", "V", "", "o", ""}) {
            store.catalogue().displayed().setNameFilter(typed);
            store.catalogue().displayed().applyFilters();
            QVERIFY(volume.isValid());
            QCOMPARE(volume.data(ContainerListModel::NameRole).toString(),
                     QStringLiteral("Volume"));
        }
        QCOMPARE(reset.size(), 0);
    }

    // setEntries against random targets, moves included.
    void listModelRandomTargets()
    {
        // Declared before the model, so that the entries outlive it: the pool owns them and the
        // model is given plain pointers.
        std::vector<std::unique_ptr<ContainerModel>> pool;
        for (int i = 0; i < 40; ++i) {
            pool.push_back(std::make_unique<ContainerModel>());
            pool.back()->name = QStringLiteral("e%1").arg(i);
        }
        ContainerListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &ContainerListModel::countChanged);
        // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
        QRandomGenerator random(7);
        for (int round = 0; round < 300; ++round) {
            QList<ContainerModel *> target;
            for (const auto &e : pool) {
                // Keeps about two thirds of the pool, some 27 of 40, so one target overlaps the
                // next and an update mixes removals, insertions and rows that stay.
                if (random.bounded(3) != 0)
                    target.append(e.get());
            }
            // Targets in pool order need no moves between them. Shuffling rounds 0, 3, 6 and so on
            // forces moves, both into the random order and back out of it.
            if (round % 3 == 0)
                std::shuffle(target.begin(), target.end(), random);
            const int before = model.count();
            count.clear();
            model.setEntries(target);
            QCOMPARE(model.entries(), target);
            QCOMPARE(model.rowCount(), int(target.size()));
            // However many rows come and go in one call, the count is announced once, and not at
            // all when the old and new sizes are equal.
            QCOMPARE(count.size(), before == target.size() ? 0 : 1);
        }
        model.setEntries({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.size(), 0);
    }

    // The compact chain of applyFilters gives exactly what the six filters give in turn.
    void chainMatchesPlainFilters()
    {
        const QStringList archs{"arm64", "armhf", "amd64", "riscv64"};
        const QStringList sections{"Audio", "Video", "Demos", "Tools"};
        const QStringList subs{"Players", "Codecs", "Net"};
        const QStringList licenses{"MIT", "MIT-0", "GPL-3.0", "BSD"};
        QRandomGenerator random(99);
        const auto pick = [&](const QStringList &from) {
            return from[random.bounded(int(from.size()))];
        };
        json::object doc;
        for (int i = 0; i < 400; ++i) {
            json::object e = fixtures::minimalEntry();
            json::array arch;
            for (const QString &a : archs)
                if (random.bounded(3) == 0)
                    arch.emplace_back(a.toStdString());
            e["arch"] = arch;
            if (random.bounded(4))
                e["license"] = pick(licenses).toStdString();
            // Gives -1 to 2: no key, an empty array, one reference or two. An absent key and an
            // empty array are thus both tried.
            const int refs = random.bounded(4) - 1; // -1: no "section" key
            if (refs >= 0) {
                json::array section;
                for (int r = 0; r < refs; ++r) {
                    json::object ref{{"name", pick(sections).toStdString()}, {"icon", "star"}};
                    if (random.bounded(2)) {
                        ref["subsection"] = pick(subs).toStdString();
                        ref["subicon"] = "lan";
                    }
                    section.push_back(ref);
                }
                e["section"] = section;
            }
            if (random.bounded(5)) {
                json::object records;
                for (const QString &a : archs) {
                    if (random.bounded(2))
                        continue;
                    json::object rec = fixtures::record(1, true);
                    // 0 gives false, 1 gives true and 2 removes the key, so records without a
                    // public value occur too.
                    const int p = random.bounded(3);
                    if (p == 2)
                        rec.erase("public");
                    else
                        rec["public"] = p == 1;
                    records[a.toStdString()] = rec;
                }
                e["arch.specific"] = records;
            }
            // The number keeps the keys apart, and the random first letter mixes upper and lower
            // case: B7 sorts before a3, so display order differs from document order.
            doc[QStringLiteral("%1%2")
                    .arg(QChar(random.bounded(2) ? 'a' : 'B'))
                    .arg(i)
                    .toStdString()] = e;
        }
        QString error;
        ContainerProvider store;
        store.catalogue().setCatalogue(
            ContainerService::parseCatalogue(json::serialize(doc), &error));
        QVERIFY(error.isEmpty());
        QAbstractItemModelTester tester(store.catalogue().displayedModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester gridTester(store.catalogue().displayed().gridRows(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Taken before a filter has run, this is the whole catalogue in display order. It is the
        // input of the plain filters in each round.
        QList<ContainerModel *> sorted = store.catalogue().displayed().entries();
        for (int round = 0; round < 400; ++round) {
            // About half the rounds leave this filter neutral. Extra names such as Nowhere match
            // no entry and so cover empty results.
            store.catalogue().displayed().setSectionFilter(
                random.bounded(2) ? QString() : pick(sections + QStringList{"Nowhere"}));
            store.catalogue().displayed().setSubSectionFilter(
                random.bounded(2) ? QString() : pick(subs + QStringList{"None"}));
            // No architecture until the device reports one; a report replaces the last.
            if (random.bounded(2))
                store.device().onMessage(QStringLiteral("/corvane/_arch"),
                                         pick(archs + QStringList{"mips"}));
            QStringList chosen;
            for (const QString &l : licenses + QStringList{"Unknown"})
                if (random.bounded(4) == 0)
                    chosen.append(l);
            store.catalogue().displayed().setLicenseFilter(chosen);
            store.catalogue().displayed().setPublicFilter(random.bounded(2));
            store.catalogue().displayed().setNameFilter(
                random.bounded(2) ? QString() : QString::number(random.bounded(40)));
            // Worked out from the unfiltered list, so the reference does not depend on the rows
            // the previous round left behind.
            const QList<ContainerModel *> expected =
                store.catalogue().displayed().filterChain(sorted);
            store.catalogue().displayed().applyFilters();
            QCOMPARE(names(store.catalogue().displayed().entries()), names(expected));
            QCOMPARE(rows(*store.catalogue().displayedModel()), names(expected));
            // The grid's rows, rewritten in place, show the same entries.
            QCOMPARE(rows(*store.catalogue().displayed().gridRows()), names(expected));
        }
    }

    // Ranked updates: linear merge, and a fallback when the ranks belong to other entries.
    void listModelRankedTargets()
    {
        std::vector<std::unique_ptr<ContainerModel>> pool, other;
        for (int i = 0; i < 50; ++i) {
            pool.push_back(std::make_unique<ContainerModel>());
            pool.back()->name = QStringLiteral("p%1").arg(i);
            other.push_back(std::make_unique<ContainerModel>());
            other.back()->name = QStringLiteral("o%1").arg(i);
        }
        ContainerListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QRandomGenerator random(3);
        for (int round = 0; round < 300; ++round) {
            // Rounds 49, 99, 149 and so on use the other pool, whose ranks cover the same 0 to 49:
            // rank 5 now means o5 where it meant p5 a round earlier. Round 49 is also a multiple
            // of 7 and goes in without ranks; from 99 on the switch is made with them.
            const auto &source = round % 50 == 49 ? other : pool; // now and then a new load
            QList<ContainerModel *> target;
            // Runs parallel to target: same length, and strictly rising because the source is
            // walked in order.
            QList<int> ranks;
            for (int i = 0; i < 50; ++i) {
                if (random.bounded(2)) {
                    target.append(source[std::size_t(i)].get());
                    ranks.append(i);
                }
            }
            if (round % 7 == 0)
                model.setEntries(target); // no ranks: the next ranked call must not trust old ones
            else
                model.setEntries(target, ranks);
            QCOMPARE(model.entries(), target);
        }
        QCOMPARE(reset.size(), 0);
    }

    void listModelStatusRefresh()
    {
        ContainerProvider store;
        store.catalogue().setCatalogue(catalogue());
        ContainerListModel *model = store.catalogue().displayedModel();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy gridChanged(store.catalogue().displayed().gridRows(),
                               &QAbstractItemModel::dataChanged);
        // Written straight to the entry, which tells the model nothing. Views learn of it when
        // refreshStatus sends dataChanged, once for the pass although eight rows are shown.
        store.catalogue().containerByName("Volume")->inCart = true;
        model->refreshStatus();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(gridChanged.size(), 1); // the grid's cards follow status passes too
        const int row = rows(*model).indexOf("Volume");
        QCOMPARE(model->data(model->index(row, 0), ContainerListModel::InCartRole).toBool(), true);
        QVERIFY(
            !model->data(model->index(row, 0), ContainerListModel::PictureRole).toString().size());
        // Row -1 yields an invalid index, and data has to answer it with an invalid QVariant and
        // not reach into the list.
        QVERIFY(!model->data(model->index(-1, 0), ContainerListModel::NameRole).isValid());
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogueFilters)
#include "test_catalogue_filters.moc"
