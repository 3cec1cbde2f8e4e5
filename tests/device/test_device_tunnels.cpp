/*
 * Runs ReverseTunnel, directly and through the store's device, against a shell script that takes
 * the place of ssh. The script appends its arguments and its start and end marks to one log, and
 * the tests read that log back to judge order, overlap and address. PATH and the log are shared by
 * the tests, so init() removes the log before each one. Tests that change PATH, a duration or the
 * configuration set it back as their last step.
 */
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "services/ReverseTunnel.h"
#include "utils/Durations.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

using namespace corvane;

// The tunnels through a stand-in `ssh` first on PATH: it records its
// arguments, one per line, and when it started and ended.
class TestDeviceTunnels : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString originalPath;

    QString recordPath() const { return dir.filePath("ssh.log"); }

    // A log that does not exist yet reads as an empty list, so tests may poll before the first ssh
    // has started.
    QStringList record() const
    {
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The argument lists of the runs, in the order they started.
    QList<QStringList> runs() const
    {
        QList<QStringList> result;
        // Only the args: lines count as runs; mid(5) drops that prefix, and the script's |
        // separators give back the single arguments.
        for (const QString &line : record())
            if (line.startsWith("args:"))
                result << line.mid(5).split('|');
        return result;
    }

    static QStringList expected(int i, const QString &address)
    {
        static const char *hosts[] = {"registry-1.docker.io", "production.cloudflare.docker.com",
                                      "auth.docker.io"};
        return {"-Nf", "-R", QString("127.0.%1.1:443:%2:443").arg(i + 1).arg(hosts[i]),
                "root@" + address};
    }

private slots:
    void initTestCase()
    {
        setAppConfig(Configmodel{});
        // The script joins its arguments with | inside a subshell, which keeps the IFS change
        // local. Its fourth argument is the root@ address. For the hung address, exec keeps the
        // process id, so the logged pid is that of the sleep itself. Every normal run ends with
        // 255, so the tests also show that a failing ssh does not stop the tunnels after it.
        QFile ssh(dir.filePath("ssh"));
        QVERIFY(ssh.open(QIODevice::WriteOnly));
        // Each run takes a while, so overlapping runs would show as interleaved start/end lines.
        ssh.write(QString("#!/bin/sh\n"
                          "log='%1'\n"
                          "echo \"start\" >> \"$log\"\n"
                          "( IFS='|'; echo \"args:$*\" >> \"$log\" )\n"
                          // A login that never returns, for the hung address.
                          "case \"$4\" in root@10.9.9.9) echo \"pid:$$\" >> \"$log\"; "
                          "exec sleep 60;; esac\n"
                          "sleep 0.2\n"
                          "echo \"end\" >> \"$log\"\n"
                          "echo noise; echo more noise >&2\n"
                          "exit 255\n")
                      .arg(recordPath())
                      .toUtf8());
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        ssh.close();
        ssh.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
        originalPath = qEnvironmentVariable("PATH");
        // The old PATH stays behind the new directory because the script itself needs sleep from
        // it.
        qputenv("PATH", (dir.path() + ":" + originalPath).toUtf8());
    }

    void cleanupTestCase() { qputenv("PATH", originalPath.toUtf8()); }

    void init() { QFile::remove(recordPath()); }

    void threeTunnelsInOrderOneAfterTheOther()
    {
        ReverseTunnel tunnel;
        QSignalSpy finished(&tunnel, &ReverseTunnel::finished);
        tunnel.createReverseTunnel("192.168.7.2");
        QVERIFY(tunnel.started());
        QVERIFY(finished.wait(5000));
        QCOMPARE(runs(), QList<QStringList>({expected(0, "192.168.7.2"), expected(1, "192.168.7.2"),
                                             expected(2, "192.168.7.2")}));
        // The anchored pattern drops the args: lines and keeps the bare marks.
        QStringList marks = record().filter(QRegularExpression("^(start|end)$"));
        QCOMPARE(marks, QStringList({"start", "end", "start", "end", "start", "end"}));

        // The same object starts its tunnels at most once.
        QFile::remove(recordPath());
        tunnel.createReverseTunnel("192.168.7.2");
        // The script logs its arguments before it sleeps, so a new run would show without having
        // to end first.
        QTest::qWait(300);
        QVERIFY(runs().isEmpty());
    }

    void windowKeepsRunningMeanwhile()
    {
        ReverseTunnel tunnel;
        QSignalSpy finished(&tunnel, &ReverseTunnel::finished);
        tunnel.createReverseTunnel("device.local");
        // Returned at once: no ssh has ended yet.
        QVERIFY(!record().contains("end"));
        QVERIFY(finished.wait(5000));
        QCOMPARE(runs().size(), 3);
    }

    void storeRequestsStartEverythingAgain()
    {
        ContainerProvider store;
        store.containerService().setIp("10.0.0.9");
        store.device().createReverseTunnel();
        store.device().createReverseTunnel();
        // Two requests give two full runs of three tunnels each, not one shared run.
        QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 6, 5000);
        for (const QStringList &args : runs())
            QCOMPARE(args.last(), QString("root@10.0.0.9"));
    }

    // A flapping link asks again and again: one run at a time, the requests made
    // during it served by a single further run, never two ssh at once.
    void requestsDuringARunAreCoalesced()
    {
        ContainerProvider store;
        store.containerService().setIp("10.0.0.9");
        for (int i = 0; i < 5; ++i)
            store.device().createReverseTunnel();
        // The first request starts a run at once and the other four share one more, so 2 x 3 = 6.
        // Waiting until the store has no ReverseTunnel child left shows that no further run is
        // under way.
        QTRY_VERIFY_WITH_TIMEOUT(
            runs().size() == 6 && store.findChildren<ReverseTunnel *>().isEmpty(), 10000);
        QStringList marks = record().filter(QRegularExpression("^(start|end)$"));
        QStringList alternating;
        for (int i = 0; i < 6; ++i)
            alternating << "start"
                        << "end";
        QCOMPARE(marks, alternating);

        // Idle again: the next request starts a run at once.
        QFile::remove(recordPath());
        store.device().createReverseTunnel();
        QTRY_VERIFY_WITH_TIMEOUT(
            runs().size() == 3 && store.findChildren<ReverseTunnel *>().isEmpty(), 10000);
    }

    // An ssh that never returns is ended after the login time, and the run only
    // ends once that process is gone.
    void hungLoginIsEnded()
    {
        const auto saved = durations::tunnelLogin;
        // The login time is a global, so it is shortened before the tunnel starts. Three logins
        // cut off after 300 ms take about a second, well inside the 10 s wait; the script's own
        // sleep would last a minute.
        durations::tunnelLogin = std::chrono::milliseconds(300);
        ReverseTunnel tunnel;
        QSignalSpy finished(&tunnel, &ReverseTunnel::finished);
        tunnel.createReverseTunnel("10.9.9.9");
        QVERIFY(finished.wait(10000));
        // A login that is cut off does not cancel the tunnels after it.
        QCOMPARE(runs().size(), 3);
        const QStringList pids = record().filter(QRegularExpression("^pid:"));
        QCOMPARE(pids.size(), 3);
        for (const QString &line : pids) {
            const pid_t pid = line.mid(4).toInt();
            // toInt() gives 0 for text that is no number, and kill() with pid 0 would address the
            // test's own process group.
            QVERIFY(pid > 0);
            // Signal 0 sends nothing and only asks whether the process exists. A child that has
            // ended but was not waited for still exists, so ESRCH means it was reaped as well.
            QVERIFY2(::kill(pid, 0) == -1 && errno == ESRCH, qPrintable(line));
        }
        durations::tunnelLogin = saved;
    }

    void autoReverseTunnelOnConnectionWhileOffline()
    {
        Configmodel config;
        config.autoReverseTunnel = true;
        setAppConfig(config);
        ContainerProvider store;
        store.containerService().setIp("10.0.0.7");
        // The slot is called directly, so neither a broker nor a device is needed.
        store.device().onConnectionStatusChanged(
            true); // online still false: first connection of the process
        QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 3, 5000);
        QTest::qWait(100);

        // The third script may still write its end mark into a new log after this, which is
        // harmless because runs() looks only at args: lines.
        QFile::remove(recordPath());
        store.device().onMessage("/corvane/_online", R"({"online":true})");
        store.device().onConnectionStatusChanged(false);
        // The device has reported itself online by now, so losing and regaining the connection
        // must not start the tunnels again.
        store.device().onConnectionStatusChanged(true);
        QTest::qWait(400);
        QVERIFY(runs().isEmpty());
        setAppConfig(Configmodel{});
    }

    void addressThatCouldBeAnOptionIsRefused_data()
    {
        // The rows refuse a leading dash, a space, an @, a newline and an empty text; the colons
        // of IPv6 and a trailing dot pass.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("safe");
        QTest::newRow("ipv4") << "192.168.1.10" << true;
        QTest::newRow("ipv6") << "fe80::1" << true;
        QTest::newRow("host") << "corvane.local" << true;
        QTest::newRow("host trailing dot") << "device-7.lan." << true;
        QTest::newRow("option") << "-oProxyCommand=touch /tmp/x" << false;
        QTest::newRow("dash host") << "-device" << false;
        QTest::newRow("space") << "host name" << false;
        QTest::newRow("user part") << "evil@host" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("newline") << "host\n-oX" << false;
    }

    void addressThatCouldBeAnOptionIsRefused()
    {
        QFETCH(QString, address);
        QFETCH(bool, safe);
        QCOMPARE(ReverseTunnel::isSafeAddress(address), safe);
        if (safe)
            return;
        ReverseTunnel tunnel;
        QSignalSpy finished(&tunnel, &ReverseTunnel::finished);
        tunnel.createReverseTunnel(address);
        // For a refused address, finished comes from within the call itself, so a caller has to
        // connect to it before calling.
        QCOMPARE(finished.count(), 1);
        QTest::qWait(100);
        QVERIFY(runs().isEmpty());
    }

    void missingSshIsSilent()
    {
        // With no ssh to be found, finished must still arrive, or whoever waits for the run would
        // wait forever.
        qputenv("PATH", "/nonexistent");
        ReverseTunnel tunnel;
        QSignalSpy finished(&tunnel, &ReverseTunnel::finished);
        tunnel.createReverseTunnel("192.168.7.2");
        QVERIFY(finished.wait(5000));
        qputenv("PATH", (dir.path() + ":" + originalPath).toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestDeviceTunnels)
#include "test_device_tunnels.moc"
