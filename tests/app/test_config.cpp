/*
 * Pins down how YAML becomes a Configmodel: defaults, colour texts, booleans, plain texts and the
 * refusals. The value tests parse YAML held in memory through fromYaml(), while the file tests go
 * through loadConfigFile(), mostly with files written to a temporary directory. Bad input has to
 * surface as ConfigError, whose key names the offending entry.
 */
#include "models/ConfigModel.h"
#include "utils/Limits.h"

#include <QTemporaryDir>
#include <QTest>

#include <yaml-cpp/yaml.h>

using namespace corvane;

class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    void noKeysGivesDefaults()
    {
        // A key the model does not know is ignored, not refused.
        const Configmodel c = Configmodel::fromYaml(YAML::Load("unrelated: 1\n"));
        // Equality alone would still hold if a default changed, so the next lines pin three of
        // them to literal values.
        QVERIFY(c == Configmodel());
        QCOMPARE(c.primaryBlue, QRgb(0xFF001F63));
        QCOMPARE(c.windowManagerWait, true);
        QCOMPARE(c.logo, QStringLiteral("assets/logo.png"));
    }

    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("hex upper") << "0xFF001F63" << QRgb(0xFF001F63);
        QTest::newRow("hex lower") << "0xff001f63" << QRgb(0xFF001F63);
        // The same colour in decimal: 0xFF000000 is 4278190080, and 0x1F63 adds 8035.
        QTest::newRow("decimal") << "4278198115" << QRgb(0xFF001F63);
        QTest::newRow("plus sign") << "+4278198115" << QRgb(0xFF001F63);
        // Negative numbers wrap modulo 2^32, so -1 sets all 32 bits.
        QTest::newRow("minus one") << "-1" << QRgb(0xFFFFFFFF);
        QTest::newRow("negative hex") << "-0x1" << QRgb(0xFFFFFFFF);
        // Nine hex digits: the leading 1 is bit 32 and is dropped.
        QTest::newRow("lowest 32 bits") << "0x1FF001F63" << QRgb(0xFF001F63);
        // These 23 digits do not fit a 64-bit integer, yet the last eight must still decide the
        // colour.
        QTest::newRow("beyond 64 bits") << "0x123456789abcdefFF001F63" << QRgb(0xFF001F63);
        // A missing alpha is not filled in: 255 is blue with alpha 0.
        QTest::newRow("small") << "255" << QRgb(0x000000FF);
    }
    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(QRgb, expected);
        const auto parsed = parseColourText(text);
        // Returns from the test on failure, so the empty optional is not dereferenced below.
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, expected);
        // The same text must also work through a whole document. The quotes matter, as an unquoted
        // colour is a bad value.
        const Configmodel c =
            Configmodel::fromYaml(YAML::Load(QStringLiteral("primaryBlue: \"%1\"\n").arg(text).toStdString()));
        QCOMPARE(c.primaryBlue, expected);
    }

    void eachColourKeySetsOnlyItself()
    {
        const Configmodel c = Configmodel::fromYaml(
            YAML::Load("tertiaryYellow: \"0x11223344\"\ntertiaryBlack: \"0x55667788\"\n"));
        // Comparing against defaults with two fields changed also catches a key that writes into a
        // neighbouring colour.
        Configmodel expected;
        expected.tertiaryYellow = 0x11223344;
        expected.tertiaryBlack = 0x55667788;
        QVERIFY(c == expected);
        QCOMPARE(c.tertiaryBlue, QRgb(0xFF00A1BE));
    }

    void valuesOfEveryKind()
    {
        const Configmodel c = Configmodel::fromYaml(YAML::Load(R"(
fullScreen: true
isLocal: True
windowManagerWait: false
autoConnect: TRUE
autoReverseTunnel: false
logo: assets/other.png
card: "assets/c.png"
autoConnectTo: ''
dataUrl: http://127.0.0.1:8080/data.json
versionUrl: file.json
)"));
        QCOMPARE(c.fullScreen, true);
        QCOMPARE(c.isLocal, true);
        QCOMPARE(c.windowManagerWait, false);
        QCOMPARE(c.autoConnect, true);
        QCOMPARE(c.logo, QStringLiteral("assets/other.png"));
        QCOMPARE(c.card, QStringLiteral("assets/c.png"));
        // Quoted emptiness is a valid text, unlike a key with nothing after it, which badValues()
        // expects to be refused.
        QCOMPARE(c.autoConnectTo, QString());
        QCOMPARE(c.dataUrl, QStringLiteral("http://127.0.0.1:8080/data.json"));
        // The fixed addresses have no key.
        QCOMPARE(c.documentationUrl, Configmodel().documentationUrl);
    }

    void badValues_data()
    {
        QTest::addColumn<QString>("yaml");
        QTest::addColumn<QString>("key");
        // Nothing after the colon is a YAML null, not an empty text.
        QTest::newRow("empty text") << "logo:\n" << "logo";
        QTest::newRow("number for text") << "dataUrl: 12\n" << "dataUrl";
        QTest::newRow("list for text") << "card: [a]\n" << "card";
        // The quotes make this a text, even though it spells a boolean.
        QTest::newRow("text for boolean") << "isLocal: \"true\"\n" << "isLocal";
        // yaml-cpp's own bool conversion accepts "yes", so the reader has to be stricter than
        // that.
        QTest::newRow("yes is not a boolean") << "fullScreen: yes\n" << "fullScreen";
        QTest::newRow("empty boolean") << "autoConnect:\n" << "autoConnect";
        // A valid number, refused only because it lacks quotes.
        QTest::newRow("unquoted colour") << "primaryBlue: 0xFF001F63\n" << "primaryBlue";
        QTest::newRow("colour not a number") << "primaryPink: \"pink\"\n" << "primaryPink";
        QTest::newRow("colour with fraction") << "secondaryDark: \"1.5\"\n" << "secondaryDark";
        // A sign or a prefix without digits is not a number.
        QTest::newRow("colour sign only") << "tertiaryBlue: \"-\"\n" << "tertiaryBlue";
        QTest::newRow("colour bare prefix") << "tertiaryBlue: \"0x\"\n" << "tertiaryBlue";
        QTest::newRow("empty colour") << "primaryWhite:\n" << "primaryWhite";
    }
    void badValues()
    {
        QFETCH(QString, yaml);
        QFETCH(QString, key);
        try {
            Configmodel::fromYaml(YAML::Load(yaml.toStdString()));
            // Reached only when nothing was thrown.
            QFAIL("accepted a bad value");
        } catch (const ConfigError &error) {
            QCOMPARE(error.key, key);
            QVERIFY(!error.expected.isEmpty());
        }
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("root is a list") << QByteArray("- a\n- b\n");
        QTest::newRow("root is a scalar") << QByteArray("hello\n");
        // An empty file is an error, whereas a map without known keys gives the defaults.
        QTest::newRow("empty file") << QByteArray("");
        // A syntax error must arrive as ConfigError too, not as the YAML library's own exception.
        QTest::newRow("not yaml") << QByteArray("a: [unclosed\n");
        // Parsing 100000 nested lists by recursion could exhaust the stack; the reader must refuse
        // them with an exception instead.
        QTest::newRow("nested deeper than the reader allows")
            << "a: " + QByteArray(100000, '[') + QByteArray(100000, ']') + "\n";
    }
    void badFiles()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.yaml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered bytes before loadConfigFile() opens the path.
        file.close();
        QVERIFY_THROWS_EXCEPTION(ConfigError, loadConfigFile(path));
    }

    // A configuration is a page of keys: above the limit it is refused unread.
    void sizeLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.yaml");
        // The final "#" opens a comment, so the filler leaves the YAML valid and only the size can
        // cause a refusal.
        const QByteArray head = "isLocal: true\n#";
        // The limit is inclusive: exactly that many bytes load, one more is refused.
        for (const qint64 size : {limits::configBytes, limits::configBytes + 1}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The 1 taken off is the closing newline: 15 bytes of head, size - 16 of filler and 1
            // newline make exactly size.
            file.write(head + QByteArray(size - head.size() - 1, 'x') + "\n");
            file.close();
            QCOMPARE(file.size(), size);
            if (size <= limits::configBytes) {
                QVERIFY(loadConfigFile(path).isLocal);
                continue;
            }
            try {
                loadConfigFile(path);
                QFAIL("a file over the limit was read");
            } catch (const ConfigError &error) {
                // No single entry is at fault, so the key stays empty.
                QVERIFY(error.key.isEmpty());
                QVERIFY2(error.expected.contains(QString::number(limits::configBytes)),
                         qPrintable(error.expected));
            }
        }
    }

    void missingFile()
    {
        QVERIFY_THROWS_EXCEPTION(ConfigError, loadConfigFile(QStringLiteral("/nonexistent/config.yaml")));
    }

    void shippedConfigIsValid()
    {
        // The path is built from the source directory, so the working directory does not matter.
        const Configmodel c = loadConfigFile(QStringLiteral(CORVANE_SOURCE_DIR "/assets/config.yaml"));
        QCOMPARE(c.autoConnect, false);
        QVERIFY(c.autoConnectTo.endsWith(QStringLiteral(".local")));
        QVERIFY(QUrl(c.dataUrl).host().endsWith(QStringLiteral(".example")));
        QVERIFY(QUrl(c.versionUrl).host().endsWith(QStringLiteral(".example")));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
