// The saved catalogue as a file: where it lives, what a whole one is, what
// becomes of one that is not, and two launchers saving at once.
#include "DebugCapture.h"
#include "models/ContainerModel.h"
#include "services/CatalogueCache.h"
#include "utils/Limits.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace corvane;

namespace {

const QString kAddress = QStringLiteral("https://catalogue.corvane.example/data.json");

// The summary goes into the JSON unescaped, so it must hold no quotes or backslashes.
QByteArray entryJson(const QByteArray &summary = "one")
{
    return R"({"arch": ["arm64"], "dependencies.mandatory": [], "dependencies.recommended": [],
        "categories": [], "conflicts": [], "capabilities": [], "versions": ["1.0"], "summary": ")" +
           summary + "\"}";
}

// Keeps the order of the names and gives every entry the same summary. A comma is added once the
// text is longer than the opening brace, so {"A", "B"} gives one comma and an empty list gives
// "{}".
QByteArray document(const QStringList &names, const QByteArray &summary = "one")
{
    QByteArray text = "{";
    for (const QString &name : names)
        text += (text.size() > 1 ? "," : "") + ("\"" + name.toUtf8() + "\": " + entryJson(summary));
    return text + "}";
}

// Borrows the bytes without copying. A temporary passed in lives to the end of the full
// expression, which is long enough for an argument but not for a stored view.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

QStringList names(const std::vector<std::unique_ptr<ContainerModel>> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out.append(e->name);
    return out;
}

// The folder is made first because opening a file for writing does not create its parents.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array; twoProcessesSaveAtOnce() takes either
// as "not written yet".
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls init() before each test function and each data row, so the cases share no saved
// file. A CatalogueCache built without a path finds its file through XDG_CACHE_HOME, which init()
// points into the temporary folder.
class TestCatalogueCache : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    // Spelled out by hand instead of asking defaultPath(), so that location() has something
    // independent to compare with.
    QString cachePath() const
    {
        return m_home->path() + QStringLiteral("/cache/corvane-launcher/catalogue.json");
    }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous QTemporaryDir, and its folder with it. The
        // "cache" folder is not made here: saving has to create it, and cannotSave() puts a file
        // in its place.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home->path() + QStringLiteral("/cache")));
    }

    void location()
    {
        QCOMPARE(CatalogueCache::defaultPath(), cachePath());
        const QByteArray xdg = qgetenv("XDG_CACHE_HOME");
        const QByteArray home = qgetenv("HOME");
        // Without XDG_CACHE_HOME the path falls back to .cache under HOME. Both variables belong
        // to the whole process, so they are put back for the tests that follow.
        qunsetenv("XDG_CACHE_HOME");
        qputenv("HOME", QFile::encodeName(m_home->path()));
        QCOMPARE(CatalogueCache::defaultPath(),
                 m_home->path() + QStringLiteral("/.cache/corvane-launcher/catalogue.json"));
        qputenv("HOME", home);
        qputenv("XDG_CACHE_HOME", xdg);
    }

    void savedAndReadBack()
    {
        const CatalogueCache cache;
        const QDateTime fetchedAt =
            QDateTime::fromString("2025-03-04T05:06:07.089Z", Qt::ISODateWithMs);
        // "Café" comes before "B", so a catalogue that came back sorted by name would fail the
        // comparison below. Its é takes two bytes in UTF-8, so a length counted in characters
        // would fall short. The 89 ms in the fetch time check that milliseconds are kept.
        const QByteArray doc = document({QStringLiteral(u"Café"), "B"});
        DebugCapture capture;
        QVERIFY(cache.save(kAddress, fetchedAt, view(doc)));
        QVERIFY(QFile::exists(cachePath()));
        const auto loaded = cache.load(kAddress);
        QVERIFY(loaded);
        QCOMPARE(names(loaded->entries), (QStringList{QStringLiteral(u"Café"), "B"}));
        QCOMPARE(loaded->fetchedAt, fetchedAt);
        QCOMPARE(capture.lines(), QStringList());
        // Saving again replaces it; nothing else is left in the folder.
        QVERIFY(cache.save(kAddress, fetchedAt.addSecs(60), view(document({"C"}))));
        QCOMPARE(names(cache.load(kAddress)->entries), QStringList{"C"});
        QCOMPARE(QDir(QFileInfo(cachePath()).absolutePath()).entryList(QDir::Files),
                 QStringList{"catalogue.json"});
    }

    // Having no file is the normal first start: nothing is loaded and, unlike for a bad file,
    // nothing is logged.
    void nothingSaved()
    {
        DebugCapture capture;
        QVERIFY(!CatalogueCache().load(kAddress));
        QCOMPARE(capture.lines(), QStringList());
    }

    // A file that cannot serve is not used, says so once and is gone.
    void badFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QDateTime at = QDateTime::currentDateTimeUtc();
        const QByteArray whole = CatalogueCache::encode(kAddress, at, view(document({"A", "B"})));
        // An encoded file is one header line followed by the document, so this is the index of the
        // document's first byte. The rows below cut or change the file relative to it.
        const qsizetype body = whole.indexOf('\n') + 1;

        QTest::newRow("empty") << QByteArray() << "not a saved catalogue";
        QTest::newRow("another kind of file")
            << QByteArray("{\"A\": 1}\n{}") << "not a saved catalogue";
        QTest::newRow("no line end") << QByteArray(70000, 'x') << "not a saved catalogue";
        QTest::newRow("cut in the header") << whole.left(body / 2) << "not a saved catalogue";
        // The header is complete here and no byte of the document follows, so the reason is
        // "truncated" and not "not a saved catalogue".
        QTest::newRow("cut after the header") << whole.left(body) << "truncated";
        QTest::newRow("cut in the document") << whole.left(whole.size() - 7) << "truncated";
        QTest::newRow("more than the document") << whole + "}"
                                                << "corrupt";
        QByteArray flipped = whole;
        // Byte 20 of the document is the 6 in "arm64", which becomes "arma4". The length is the
        // same and the JSON still parses, so only a check of the content itself can notice the
        // change.
        flipped[body + 20] = flipped[body + 20] == 'a' ? 'b' : 'a';
        QTest::newRow("a byte of the document changed") << flipped << "corrupt";
        QByteArray header = whole;
        header.replace("\"format\":1", "\"format\":2");
        QTest::newRow("another format") << header << "not a saved catalogue";
        QByteArray badTime = whole;
        // Finds the time by formatting it with milliseconds, as the header does; in another format
        // nothing would be replaced and the file would load.
        badTime.replace(at.toString(Qt::ISODateWithMs).toUtf8(), "yesterday");
        QTest::newRow("fetch time not a time") << badTime << "corrupt";
        // The query is part of the address, so the same path with "?v=2" counts as another one.
        QTest::newRow("another address")
            << CatalogueCache::encode(kAddress + "?v=2", at, view(document({"A"})))
            << "saved from another address";
        // In this row and the next the file itself is whole, so the failure comes from reading the
        // document, and the parser's message is passed on in the reason. In the next row entry "A"
        // is good, yet "B" alone gets the whole catalogue refused.
        QTest::newRow("document not an object")
            << CatalogueCache::encode(kAddress, at, "[]")
            << "it does not read: The catalogue is not a JSON object";
        QTest::newRow("an entry that does not read")
            << CatalogueCache::encode(kAddress, at,
                                      view("{\"A\": " + entryJson() + ", \"B\": {\"arch\": 1}}"))
            << "it does not read: Entry \"B\": \"arch\" must be an array of strings";
    }

    void badFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(writeFile(cachePath(), bytes));
        DebugCapture capture;
        QVERIFY(!CatalogueCache().load(kAddress));
        // Compares the whole list, so a second line would fail too. The two-argument arg() fills
        // both places in one pass, so a percent sign in the reason is not expanded again.
        QCOMPARE(capture.lines(),
                 QStringList{QStringLiteral("Saved catalogue not used (%1): %2 removed")
                                 .arg(reason, cachePath())});
        QVERIFY(!QFile::exists(cachePath()));
    }

    // Larger than a catalogue may be: refused, whether the header says so or the file does.
    void tooLarge()
    {
        const auto saved = limits::catalogueBytes;
        // The limit is a global, lowered here and put back at the end. The document is then 4097
        // bytes, one too many. The second file is 74096 spaces without any header, and still has
        // to be reported as too large, not as "not a saved catalogue".
        limits::catalogueBytes = 4096;
        const QByteArray large(limits::catalogueBytes + 1, ' ');
        const QList<QByteArray> files{
            CatalogueCache::encode(kAddress, QDateTime::currentDateTimeUtc(), view(large)),
            QByteArray(limits::catalogueBytes + 70000, ' ')};
        for (const QByteArray &bytes : files) {
            QVERIFY(writeFile(cachePath(), bytes));
            DebugCapture capture;
            QVERIFY(!CatalogueCache().load(kAddress));
            QCOMPARE(capture.lines(),
                     QStringList{QStringLiteral("Saved catalogue not used (too large): %1 removed")
                                     .arg(cachePath())});
            QVERIFY(!QFile::exists(cachePath()));
        }
        // Nor is one saved.
        DebugCapture capture;
        QVERIFY(!CatalogueCache().save(kAddress, QDateTime::currentDateTimeUtc(), view(large)));
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(!QFile::exists(cachePath()));
        limits::catalogueBytes = saved;
    }

    // A cache folder that cannot be written costs one debug line, and saving fails.
    void cannotSave_data()
    {
        QTest::addColumn<QString>("blocker"); // made as a file or folder where one of ours goes
        QTest::addColumn<bool>("folder");
        QTest::newRow("the cache home is a file") << "cache" << false;
        QTest::newRow("our folder is a file") << "cache/corvane-launcher" << false;
        QTest::newRow("the file is a folder") << "cache/corvane-launcher/catalogue.json" << true;
    }

    // The obstacle is a file or folder of the wrong kind, not a missing permission, so it also
    // stops a test run by root.
    void cannotSave()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, folder);
        const QString path = m_home->filePath(blocker);
        if (folder)
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, "not a folder"));
        DebugCapture capture;
        QVERIFY(!CatalogueCache().save(kAddress, QDateTime::currentDateTimeUtc(),
                                       view(document({"A"}))));
        QCOMPARE(capture.lines().size(), 1);
        // Only the start is compared, as the rest of the line depends on what went wrong.
        QVERIFY2(
            capture.lines().at(0).startsWith("Cannot save the catalogue in " + cachePath() + ": "),
            qPrintable(capture.lines().at(0)));
        // Reading finds nothing to use and leaves what is there alone.
        capture.clear();
        QVERIFY(!CatalogueCache().load(kAddress));
        // Whether a line is logged may differ between the rows, but the obstacle has to survive in
        // all of them.
        QVERIFY(capture.lines().size() <= 1);
        QVERIFY(QFileInfo::exists(path));
    }

    // Two launchers saving at once: every read of the file, while they write and
    // after, finds one whole document or the other.
    void twoProcessesSaveAtOnce()
    {
        // The writer program has to be built into the same folder as this test.
        const QString writer =
            QCoreApplication::applicationDirPath() + QStringLiteral("/catalogue_cache_writer");
        QVERIFY(QFileInfo(writer).isExecutable());
        QStringList many;
        for (int i = 0; i < 4000; ++i)
            many.append(QStringLiteral("entry-%1").arg(i));
        // The names are the same and only the summaries differ, "second" being one letter longer,
        // so the documents are 4000 bytes apart. A file mixed from both equals neither.
        const QList<QByteArray> documents{document(many, "first"), document(many, "second")};
        QList<QProcess *> writers;
        for (int i = 0; i < 2; ++i) {
            const QString file = m_home->filePath(QStringLiteral("doc%1.json").arg(i));
            QVERIFY(writeFile(file, documents[i]));
            auto *process = new QProcess(this);
            process->start(writer, {cachePath(), kAddress, file, QStringLiteral("25")});
            QVERIFY(process->waitForStarted());
            writers.append(process);
        }
        // Both writers must be ready before either is told to go, hence two loops: in a single one
        // the first could be finished before the second starts.
        for (QProcess *process : writers) {
            QTRY_VERIFY(process->canReadLine());
            QCOMPARE(process->readLine().trimmed(), QByteArray("ready"));
        }
        for (QProcess *process : writers)
            process->write("go\n");

        int reads = 0;
        // Reads the file once, and counts the read only if there was something in it. The count
        // checked at the end shows that at least one real comparison was made.
        const auto check = [&] {
            const QByteArray bytes = readFile(cachePath());
            if (bytes.isEmpty())
                return true; // not written yet
            ++reads;
            QString why;
            const auto saved = CatalogueCache::decode(bytes, kAddress, &why);
            if (!saved) {
                qWarning("a broken file: %s", qPrintable(why));
                return false;
            }
            const QByteArray doc(saved->document.data(), qsizetype(saved->document.size()));
            return doc == documents[0] || doc == documents[1];
        };
        while (writers[0]->state() != QProcess::NotRunning ||
               writers[1]->state() != QProcess::NotRunning) {
            QVERIFY(check());
            // Waiting also processes events, through which QProcess learns that a writer has
            // ended; without it the loop's condition would not change.
            QTest::qWait(1);
        }
        for (QProcess *process : writers) {
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            // The writer returns 0 only after all 25 saves succeeded; a failed save gives 1.
            QCOMPARE(process->exitCode(), 0);
        }
        QVERIFY(check());
        QVERIFY(reads > 0);
        QCOMPARE(QDir(QFileInfo(cachePath()).absolutePath()).entryList(QDir::Files),
                 QStringList{"catalogue.json"});
        qDeleteAll(writers);
    }
};

// Provides the QCoreApplication that applicationDirPath() and the QProcess events need, without a
// display.
QTEST_GUILESS_MAIN(TestCatalogueCache)
#include "test_catalogue_cache.moc"
