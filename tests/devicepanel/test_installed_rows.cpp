/*
 * Checks the model behind the device panel's list of installed containers, and the store calls its
 * rows use. Device messages are fed straight into onMessage(), or rows into setRows(), and signal
 * spies and Qt's model tester then check both the resulting rows and the steps taken to reach
 * them. The list must change through inserts, removes, moves and dataChanged, never through a
 * reset, because a reset makes a view rebuild all its delegates.
 */
#include "DebugCapture.h"
#include "providers/ContainerProvider.h"
#include "providers/InstalledContainersModel.h"
#include "services/ContainerService.h"
#include "utils/UserEvent.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using Row = InstalledContainersModel::Row;

namespace {

std::unique_ptr<ContainerModel> entryNamed(const QString &name)
{
    auto entry = std::make_unique<ContainerModel>();
    entry->name = name;
    return entry;
}

QStringList namesOf(const InstalledContainersModel &model)
{
    QStringList names;
    for (int i = 0; i < model.rowCount(); ++i)
        names.append(model.data(model.index(i), InstalledContainersModel::NameRole).toString());
    return names;
}

} // namespace

// The device panel's store parts: the installed rows follow the device in
// place, and the arrow's look-up and the fields' activity event.
class TestInstalledRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheDeviceInPlace()
    {
        ContainerProvider store;
        auto *model = store.device().installedRows();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);

        store.device().onMessage("/corvane/_installed", R"(["alpha","beta","gamma"])");
        QCOMPARE(namesOf(*model), QStringList({"alpha", "beta", "gamma"}));
        // Rows go in one at a time, so three new names give three signals.
        QCOMPARE(inserts.count(), 3);

        store.device().onMessage("/corvane/_running", R"(["beta"])");
        store.device().onMessage("/corvane/_locked", R"(["gamma"])");
        // The number for beta is deliberate: it stands for a setting of the wrong type.
        store.device().onMessage("/corvane/_screens_settings", R"({"alpha":"HDMI-1","beta":5})");
        const auto at = [&](int row, int role) { return model->data(model->index(row), role); };
        QCOMPARE(at(0, InstalledContainersModel::RunningRole).toBool(), false);
        QCOMPARE(at(1, InstalledContainersModel::RunningRole).toBool(), true);
        QCOMPARE(at(2, InstalledContainersModel::LockedRole).toBool(), true);
        QCOMPARE(at(0, InstalledContainersModel::ScreenRole).toString(), QString("HDMI-1"));
        // A setting that is not a text counts as none.
        QVERIFY(!at(1, InstalledContainersModel::ScreenRole).isValid());
        QVERIFY(!at(2, InstalledContainersModel::ScreenRole).isValid());

        // Only the rows whose values changed are reported.
        changes.clear();
        // beta was running already, so only alpha in row 0 changes; the order of names in the
        // running list does not matter.
        store.device().onMessage("/corvane/_running", R"(["beta","alpha"])");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 0);
        // The third argument of dataChanged lists the changed roles, so a view re-reads only the
        // running state.
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(),
                 QList<int>({InstalledContainersModel::RunningRole}));
        changes.clear();
        // Neither a repeated list nor a message about something else may report a change.
        store.device().onMessage("/corvane/_running", R"(["beta","alpha"])");
        store.device().onMessage("/corvane/_version", "3.0");
        QCOMPARE(changes.count(), 0);

        // Drops beta, adds delta and swaps the two that stay: the rows take the device's order and
        // are not sorted.
        store.device().onMessage("/corvane/_installed", R"(["gamma","alpha","delta"])");
        QCOMPARE(namesOf(*model), QStringList({"gamma", "alpha", "delta"}));
        store.device().onMessage("/corvane/_installed", "[]");
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(resets.count(), 0);
    }

    void listedFollowsTheCatalogueExactly()
    {
        ContainerProvider store;
        QAbstractItemModelTester tester(store.device().installedRows(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        store.device().onMessage("/corvane/_installed", R"(["demo","DEMO","other"])");
        const auto listed = [&](int row) {
            return store.device()
                .installedRows()
                ->data(store.device().installedRows()->index(row),
                       InstalledContainersModel::ListedRole)
                .toBool();
        };
        // The catalogue is still empty here, so even a name that will match later is not listed.
        QVERIFY(!listed(0));
        std::vector<std::unique_ptr<ContainerModel>> entries;
        entries.push_back(entryNamed("demo"));
        entries.push_back(entryNamed("tool"));
        // The device sends nothing new at this point; the change of catalogue alone has to update
        // the rows.
        store.catalogue().setCatalogue(std::move(entries));
        QVERIFY(listed(0));
        QVERIFY(!listed(1)); // letter case counts
        QVERIFY(!listed(2));
    }

    // Random lists, repeats included: the rows always end as the device's list,
    // through inserts, removes and moves that the tester checks one by one.
    void anyListIsReachedInPlace()
    {
        InstalledContainersModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The fixed seed gives the same lists on every run, so a failure can be repeated.
        QRandomGenerator random(12);
        const QStringList pool{"a", "b", "c", "d", "e", "f"};
        // The model is kept between rounds, so each round tests the change from one random list to
        // the next.
        for (int round = 0; round < 400; ++round) {
            QList<Row> rows;
            // Sizes run from 0 to 7. With six names to pick from, a list of 7 must repeat one, and
            // size 0 covers emptying the model.
            const int size = int(random.bounded(8));
            for (int i = 0; i < size; ++i) {
                Row row;
                row.name = pool.at(int(random.bounded(pool.size())));
                row.running = random.bounded(2) == 1;
                rows.append(row);
            }
            model.setRows(rows);
            // Whole rows are compared, so repeated names must also end up with the right running
            // state.
            QCOMPARE(model.rows(), rows);
            QCOMPARE(model.count(), rows.size());
        }
        QCOMPARE(resets.count(), 0);
    }

    void aRemovedRowIsOneRemove()
    {
        InstalledContainersModel model;
        const auto rows = [](const QStringList &names) {
            QList<Row> list;
            for (const QString &name : names)
                list.append(Row{name, false, false, false, {}});
            return list;
        };
        model.setRows(rows({"a", "b", "c", "d"}));
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        // Taking out b must be a single remove; shifting c and d up by moves would be needless
        // work for the view.
        model.setRows(rows({"a", "c", "d"}));
        QCOMPARE(removes.count(), 1);
        QCOMPARE(moves.count() + inserts.count(), 0);
        model.setRows(rows({"d", "a", "c"}));
        // Bringing d to the front is one move, as a and c keep their order.
        QCOMPARE(moves.count(), 1);
        // The spies are not cleared in between, so the 1 is the earlier removal of b and the
        // reordering adds nothing.
        QCOMPARE(inserts.count() + removes.count(), 1);
    }

    void arrowLooksTheNameUpAgain()
    {
        ContainerProvider store;
        std::vector<std::unique_ptr<ContainerModel>> entries;
        entries.push_back(entryNamed("demo"));
        store.catalogue().setCatalogue(std::move(entries));
        store.device().onMessage("/corvane/_installed", R"(["other","demo"])");

        DebugCapture debug;
        // The row number leads to the installed name, and that name is then looked up in the
        // catalogue.
        QVERIFY(store.selectInstalledContainer(1));
        QCOMPARE(store.selectedContainerName(), QString("demo"));

        // The list shrank after the row was drawn: nothing opens.
        store.setSelectedContainerName(QString());
        store.device().onMessage("/corvane/_installed", R"(["demo"])");
        // Row 1 is past the end of a list of one, so the call must refuse and log an error.
        QVERIFY(!store.selectInstalledContainer(1));
        QVERIFY(debug.containsPrefix("error -> "));
        // demo has moved up to row 0, and the same name opens again from there.
        QVERIFY(store.selectInstalledContainer(0));
        // Without clearing, the error logged earlier would satisfy the last check.
        debug.clear();
        store.device().onMessage("/corvane/_installed", R"(["other"])");
        // This time the row exists, but its name is not in the catalogue, which is refused in the
        // same way.
        QVERIFY(!store.selectInstalledContainer(0));
        QVERIFY(debug.containsPrefix("error -> "));
    }

    void fieldEditsRaiseTheUserEvent()
    {
        ContainerProvider store;
        QSignalSpy raised(&store.userEvent(), &UserEvent::raised);
        store.raiseUserEvent();
        store.raiseUserEvent();
        // Each call raises the event, and repeated calls are not merged into one.
        QCOMPARE(raised.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestInstalledRows)
#include "test_installed_rows.moc"
