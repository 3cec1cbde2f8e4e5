// Starts the real launcher binary from a bundle with its own configuration.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
        for (const QString &name :
             QDir(QStringLiteral(CORVANE_SOURCE_DIR "/assets")).entryList(QDir::Files)) {
            if (name != QStringLiteral("config.yaml"))
                QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/assets/") + name,
                            dir.filePath(QStringLiteral("assets/") + name));
        }
        if (writeConfig) {
            QFile file(dir.filePath(QStringLiteral("assets/config.yaml")));
            file.open(QIODevice::WriteOnly);
            file.write(config);
        }
        return exe;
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
        QTest::newRow("empty value") << QByteArray("logo:\n") << true << "'logo'";
        QTest::newRow("bad colour")
            << QByteArray("primaryBlue: \"blue\"\n") << true << "'primaryBlue'";
    }
    void badConfigurationStopsTheStart()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, present);
        QFETCH(QString, mentions);
        QTemporaryDir dir;
        QProcess launcher;
        launcher.start(makeBundle(dir, config, present), {});
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QVERIFY(launcher.exitCode() != 0);
        QStringList lines = QString::fromUtf8(launcher.readAllStandardError())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Qt's own start-up warnings are not ours.
        lines.removeIf(
            [](const QString &l) { return l.startsWith(QStringLiteral("QStandardPaths:")); });
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("config.yaml")), qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(mentions), qPrintable(lines[0]));
    }

    void localModeQuitsAfterFifteenIdleSeconds()
    {
        QTemporaryDir dir;
        QProcess launcher;
        QElapsedTimer clock;
        clock.start();
        launcher.start(makeBundle(dir, "isLocal: true\n"), {});
        QVERIFY(launcher.waitForFinished(40000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), 0);
        QVERIFY2(clock.elapsed() >= 14500, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestLaunch)
#include "test_launch.moc"
