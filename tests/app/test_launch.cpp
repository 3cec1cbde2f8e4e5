// Starts the real launcher binary from a bundle with its own configuration.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each case runs a copy of the launcher as a child process and judges it only from outside: exit
// status, exit code, running time and output. makeBundle lays out the files first, startIn or the
// case itself sets the environment and starts the copy, and output is read after waitForFinished
// has returned.
class TestLaunch : public QObject
{
    Q_OBJECT

    // A copy of the launcher beside an asset bundle holding `config`.
    static QString makeBundle(const QTemporaryDir &dir, const QByteArray &config,
                              bool writeConfig = true)
    {
        const QString exe = dir.filePath(QStringLiteral("corvane-launcher"));
        QFile::copy(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane-launcher"), exe);
        QDir(dir.path()).mkpath(QStringLiteral("assets"));
        // entryList(QDir::Files) names only the files directly in assets, so subdirectories are
        // not copied. The shipped config.yaml is left out because the case without a file needs it
        // absent, and QFile::copy refuses to overwrite a file that exists.
        for (const QString &name :
             QDir(QStringLiteral(CORVANE_SOURCE_DIR "/assets")).entryList(QDir::Files)) {
            if (name != QStringLiteral("config.yaml"))
                QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/assets/") + name,
                            dir.filePath(QStringLiteral("assets/") + name));
        }
        // An empty config with writeConfig true would still create an empty file; only false gives
        // a bundle with no config.yaml at all.
        if (writeConfig) {
            // The file is local to this block, so its destructor flushes and closes it before the
            // caller can start the launcher.
            QFile file(dir.filePath(QStringLiteral("assets/config.yaml")));
            file.open(QIODevice::WriteOnly);
            file.write(config);
        }
        return exe;
    }

    // The launcher with its own XDG config home, so no user's copy gets in.
    static void startIn(QProcess &launcher, const QString &exe, const QString &configHome)
    {
        // The child keeps the whole inherited environment, display settings included, and only the
        // config home differs. The environment has to be set before start(), as a running process
        // does not pick up changes.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        launcher.setProcessEnvironment(env);
        launcher.start(exe, {});
    }

    // Reading drains the buffer, so a second call returns only what arrived since. SkipEmptyParts
    // drops the empty piece after the last newline: "fault\n" counts as one line, not two.
    static QStringList ownLines(QProcess &launcher)
    {
        QStringList lines = QString::fromUtf8(launcher.readAllStandardError())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Qt's own start-up warnings are not ours.
        lines.removeIf(
            [](const QString &l) { return l.startsWith(QStringLiteral("QStandardPaths:")); });
        return lines;
    }

private slots:
    void badConfigurationStopsTheStart_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("missing file") << QByteArray() << false << "config.yaml";
        QTest::newRow("root not a mapping") << QByteArray("- a\n") << true << "mapping";
        QTest::newRow("wrong type") << QByteArray("isLocal: 3\n") << true << "'isLocal'";
        // A YAML key with nothing after the colon has a null value, which is a different case from
        // a missing key.
        QTest::newRow("empty value") << QByteArray("logo:\n") << true << "'logo'";
        QTest::newRow("bad colour")
            << QByteArray("primaryBlue: \"blue\"\n") << true << "'primaryBlue'";
    }
    void badConfigurationStopsTheStart()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, present);
        QFETCH(QString, mentions);
        // The directory is declared before the process, so it is destroyed after it and the bundle
        // outlasts the child even when a check returns early.
        QTemporaryDir dir;
        QProcess launcher;
        // The xdg directory is never created here, so the bundle's file is the only configuration
        // the launcher can be judged on.
        startIn(launcher, makeBundle(dir, config, present), dir.filePath(QStringLiteral("xdg")));
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QVERIFY(launcher.exitCode() != 0);
        const QStringList lines = ownLines(launcher);
        // Exactly one line is expected: a fault must be reported once, with no further messages
        // around it.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("config.yaml")), qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(mentions), qPrintable(lines[0]));
    }

    void localModeQuitsAfterFifteenIdleSeconds()
    {
        QTemporaryDir dir;
        QProcess launcher;
        QElapsedTimer clock;
        // The clock starts before the process does, so the measured time is start-up plus the idle
        // period. With one second of start-up, a 15 s period ends near 16000 ms; the lower bound
        // of 14500 catches an early exit and the 40000 ms wait a missing one.
        clock.start();
        startIn(launcher, makeBundle(dir, "isLocal: true\n"), dir.filePath(QStringLiteral("xdg")));
        QVERIFY(launcher.waitForFinished(40000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), 0);
        QVERIFY2(clock.elapsed() >= 14500, qPrintable(QString::number(clock.elapsed())));
    }

    // A user's own config.yaml wins over the shipped one, and the start line names it;
    // a fault in it stops the start just the same.
    void usersOwnConfigurationTakesPrecedence_data()
    {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("mentions");
        // The sound row uses local mode because the launcher then exits by itself with 0. It
        // therefore lasts a whole idle period, which is why the wait below is 40 s.
        QTest::newRow("sound") << QByteArray("isLocal: true\n") << 0 << "configuration";
        QTest::newRow("faulty") << QByteArray("autoConnect: maybe\n") << 2 << "'autoConnect'";
    }
    void usersOwnConfigurationTakesPrecedence()
    {
        QFETCH(QByteArray, own);
        QFETCH(int, exitCode);
        QFETCH(QString, mentions);
        QTemporaryDir dir;
        // The shipped copy alone would fail: only the user's copy can start it.
        const QString exe = makeBundle(dir, "isLocal: 3\n");
        // The part up to xdg must be the directory given to startIn below, or the launcher would
        // look elsewhere and meet the faulty shipped copy.
        const QString ownPath = dir.filePath(QStringLiteral("xdg/corvane-launcher/config.yaml"));
        QDir().mkpath(QFileInfo(ownPath).path());
        QFile file(ownPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(own);
        // Closing writes out the buffered bytes; this object lives to the end of the case, so its
        // destructor would come too late for the launcher.
        file.close();
        QProcess launcher;
        startIn(launcher, exe, dir.filePath(QStringLiteral("xdg")));
        QVERIFY(launcher.waitForFinished(40000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), exitCode);
        const QStringList lines = ownLines(launcher);
        QVERIFY(!lines.isEmpty());
        // Only the first line is checked, since a launcher that does start may write more. It must
        // name the user's file in both rows.
        QVERIFY2(lines[0].contains(ownPath) && lines[0].contains(mentions), qPrintable(lines[0]));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The text is split at the first '+': "1.4.0+57" would give "1.4.0" and build "57".
        // Without a '+', the build part would be empty.
        const QString version = QStringLiteral(CORVANE_VERSION_TEXT);
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringLiteral("Corvane Launcher %1 (build %2)\n")
                                        .arg(version.section(QLatin1Char('+'), 0, 0),
                                             version.section(QLatin1Char('+'), 1))
                                 << QString();
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringLiteral("--version") << QString();
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--fullscreen")} << 2
                                        << QString() << QStringLiteral("'--fullscreen'");
        QTest::newRow("argument") << QStringList{QStringLiteral("file.yaml")} << 2 << QString()
                                  << QStringLiteral("'file.yaml'");
        // Qt GUI applications normally take -platform out of the arguments themselves, so this row
        // holds only if the launcher judges the arguments before Qt does.
        QTest::newRow("extra after version")
            << QStringList{QStringLiteral("--version"), QStringLiteral("-platform")} << 2
            << QString() << QStringLiteral("'-platform'");
    }
    // Answered before any window exists: no display needed, no configuration read.
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QProcess launcher;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QGuiApplication aborts when its platform plugin cannot be found, so a normal exit shows
        // that none was constructed.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        launcher.setProcessEnvironment(env);
        launcher.start(makeBundle(dir, {}, false), args);
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), exitCode);
        const QString stdOut = QString::fromUtf8(launcher.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(launcher.readAllStandardError());
        // Output goes to one stream only: answers to stdout with stderr silent, refusals as a
        // single line on stderr with stdout silent. The version text must match in full, while the
        // help need only contain its fragment.
        if (exitCode == 0) {
            QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
            QVERIFY2(args[0] == QStringLiteral("--version") ? stdOut == out : stdOut.contains(out),
                     qPrintable(stdOut));
        } else {
            QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
            QCOMPARE(stdErr.count(QLatin1Char('\n')), 1);
            QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        }
    }
};

QTEST_GUILESS_MAIN(TestLaunch)
#include "test_launch.moc"
