/*
 * Drives the store, the lock and the container list model without a window and reads their state
 * back. Input reaches the store as signals from the objects it was given or as direct calls to its
 * device part. Some reports take effect only on a later turn of the event loop, so those results
 * are awaited with QTRY macros, while a plain check right after a call pins down what must hold at
 * once.
 */
#include "DebugCapture.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "services/ServiceDiscovery.h"
#include "utils/AsyncLock.h"
#include "utils/UserEvent.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;

class TestStore : public QObject
{
    Q_OBJECT
private slots:
    void freshStoreIsEmpty()
    {
        ContainerProvider store;
        // A new store counts as loading, so an empty catalogue at this stage is not mistaken for a
        // loaded one with no entries.
        QCOMPARE(store.catalogue().isLoading(), true);
        QVERIFY(store.catalogue().containers().empty());
        QVERIFY(store.catalogue().displayed().entries().isEmpty());
        QVERIFY(store.cart().cart().isEmpty());
        QVERIFY(store.device().installedContainers().isEmpty());
        QVERIFY(store.device().deviceIpAddresses().isEmpty());
        QVERIFY(store.device().screensSettings().isEmpty());
        QVERIFY(store.discovery().discoveredDevices().isEmpty());
        QVERIFY(!store.device().deviceIp().has_value());
        QCOMPARE(store.device().connected(), false);
        QCOMPARE(store.device().connecting(), false);
        QCOMPARE(store.catalogue().displayed().publicFilter(), false);
    }

    void storeListensToTheObjectsItIsGiven()
    {
        // The three objects are declared before the store and so outlive it, which matters because
        // it works on these very objects, as the address check shows.
        ContainerService link;
        ServiceDiscovery discovery;
        UserEvent userEvent;
        ContainerProvider store(link, discovery, userEvent);
        QCOMPARE(&store.containerService(), &link);
        emit link.messageReceived(QStringLiteral("/corvane/_version"), QStringLiteral("2.1"));
        QTRY_COMPARE(store.device().deviceVersion(), QString("2.1")); // applied on the next turn
        emit link.connectedChanged(true);
        // Unlike the version message, the connection state and the discovered device are checked
        // with no turn of the event loop in between.
        QVERIFY(store.device().connected());
        emit discovery.deviceDiscovered({QStringLiteral("lab-1"), QStringLiteral("10.0.0.1")});
        QCOMPARE(store.discovery().discoveredDevices().size(), 1);
        QSignalSpy raised(&userEvent, &UserEvent::raised);
        store.raiseUserEvent();
        QCOMPARE(raised.count(), 1);
    }

    void connectingReportsApplyInOrder()
    {
        ContainerProvider store;
        QSignalSpy notified(&store, &ContainerProvider::notified);
        DebugCapture debug;
        store.device().onConnectingStatusChanged(true);
        store.device().onConnectingStatusChanged(false);
        // Nothing changes before the reporting code has returned.
        QCOMPARE(store.device().connecting(), false);
        QCOMPARE(notified.count(), 0);
        // The state is false before and after, so it proves little alone. Two notifications and
        // both debug lines show that the short-lived true was applied and not merged away.
        QTRY_COMPARE(notified.count(), 2);
        QCOMPARE(store.device().connecting(), false);
        QCOMPARE(debug.lines(),
                 QStringList({"Connecting status : true", "Connecting status : false"}));
    }

    void lockGrantsInRequestOrder()
    {
        AsyncLock lock;
        QStringList order;
        // The callback must not run inside this call. If it did, "c" would be requested before "b"
        // and the order would be a, c, b.
        lock.synchronized([&] {
            order << "a";
            // A request made while holding the lock runs after the current holder and after "b".
            lock.synchronized([&] { order << "c"; });
        });
        lock.synchronized([&] { order << "b"; });
        QTRY_COMPARE(order.size(), 3);
        QCOMPARE(order, QStringList({"a", "b", "c"}));
    }

    void listModelChangesInPlace()
    {
        // The model is given pointers into this vector, so it must not be resized while the model
        // is in use.
        std::vector<ContainerModel> entries(6);
        for (int i = 0; i < 6; ++i)
            entries[i].name = QString::number(i);
        auto ptrs = [&](std::initializer_list<int> idx) {
            QList<ContainerModel *> list;
            for (int i : idx)
                list.append(&entries[i]);
            return list;
        };
        ContainerListModel model;
        // The tester follows the model's signals and fails the test if the announced row changes
        // do not match its contents.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The steps cover filling, removing from between, putting back, moving the last entry to
        // the front, shrinking with a reorder, emptying, and reordering while adding.
        const QList<QList<ContainerModel *>> steps = {
            ptrs({0, 1, 2, 3, 4, 5}), ptrs({1, 3, 5}),   ptrs({0, 1, 2, 3, 4, 5}),
            ptrs({5, 0, 1, 2, 3, 4}), ptrs({4, 3}),      ptrs({}),
            ptrs({2, 0, 4}),          ptrs({0, 2, 4, 1})};
        for (const auto &step : steps) {
            model.setEntries(step);
            QCOMPARE(model.entries(), step);
            QCOMPARE(model.rowCount(), step.size());
        }
        // A reset would make views drop their delegates and start again, so every step has to be
        // done with row changes.
        QCOMPARE(resets.count(), 0);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.refreshStatus();
        // Four rows are listed after the last step, yet one signal must announce the refresh.
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
