// The real window over a hostile catalogue and hostile device state: every
// name, summary, section, licence and device text carries markup, entities,
// mnemonics, right-to-left and combining characters, or great length.
#include "MyApp.h"
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"

#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <boost/json.hpp>

// Runs the application on a catalogue built from a fixed list of marked texts, and lets the QML
// tests send those same texts as device state. The catalogue goes to a temporary file whose path
// is set in the configuration before the application is created; the driver then works on that
// application's store. Both routes take their texts from one function, so the markers match. The
// application has to exist before an engine is prepared, because the engine set-up uses its store.
Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
namespace json = boost::json;

namespace {

// Each text holds "zq" and its number, so the test finds every place it went.
QStringList hostileTexts()
{
    // The position counts: text i carries marker zq followed by i, and sendDeviceState() picks
    // texts 0 and 1 by index. zq8 is already taken by the descriptions, so a ninth text needs
    // another number.
    return {
        QStringLiteral("<b>zq0 bold</b>"),
        QStringLiteral("<img src=\"file:///etc/hostname\">zq1"),
        QStringLiteral("zq2 &amp; &lt;i&gt;"),
        QStringLiteral("A&B zq3"),
        QStringLiteral("zq4 ") + QString(300, QLatin1Char('W')),
        QStringLiteral("zq5 \u202Eevil\u202C \u05E2\u05D1\u05E8\u05D9\u05EA"),
        QStringLiteral("zq6 e\u0301\u0301\u0301 a\u0308"),
        QStringLiteral("<a href=\"https://x.example\">zq7</a>"),
    };
}

json::string jsonText(const QString &text)
{
    // The length must be counted in UTF-8 bytes, not QString units: "e" with three U+0301 is 4
    // units but 7 bytes. json::string copies the bytes, so the result outlives this buffer.
    const QByteArray utf8 = text.toUtf8();
    return json::string(json::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QByteArray hostileCatalogue(const QStringList &texts)
{
    // Keyed by the texts themselves, so they must differ; a repeated text would replace the
    // earlier entry.
    json::object catalogue;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        // Each entry recommends the next one; each but the last needs it.
        const QString next = texts.at((i + 1) % texts.size());
        const QByteArray key = text.toUtf8();
        // Only a view: key must live until the entry is stored at the end of this pass.
        const json::string_view keyView(key.constData(), std::size_t(key.size()));
        // Licence terms titled with the text; nothing answers at their address.
        json::object terms;
        terms[keyView] = "http://127.0.0.1:9/terms";
        json::object entry;
        entry["arch"] = json::array{"arm64"};
        for (const char *key : {"conflicts", "capabilities"})
            entry[key] = json::array();
        // With eight texts, entry 6 needs entry 7 and entry 7 needs nothing, while the
        // recommendations wrap from 7 back to 0. Stopping here keeps the mandatory dependencies
        // free of a cycle.
        entry["dependencies.mandatory"] =
            i + 1 < texts.size() ? json::array{jsonText(next)} : json::array();
        entry["dependencies.recommended"] = json::array{jsonText(next)};
        entry["categories"] = json::array{jsonText(text)};
        // Both versions carry the marker: "A&B zq3" and "2 A&B zq3".
        const json::array versions{jsonText(text), jsonText(QStringLiteral("2 ") + text)};
        entry["versions"] = versions;
        entry["arch.specific"] = json::object{{"arm64", json::object{{"public", false},
                                                                     {"size", 1024},
                                                                     {"versions", versions},
                                                                     {"additionalterms", terms}}}};
        entry["license"] = jsonText(text);
        entry["summary"] = jsonText(text);
        // A paragraph as it came, and one with an address among marked words.
        entry["description"] =
            jsonText(text + QStringLiteral("\nzq8&amp; https://x.example/zq8?a=1&b=2 zq8<b>"));
        entry["section"] = json::array{json::object{{"name", jsonText(text)},
                                                    {"icon", "monitor"},
                                                    {"subsection", jsonText(text)},
                                                    {"subicon", "web"}}};
        catalogue[keyView] = std::move(entry);
    }
    return QByteArray::fromStdString(json::serialize(catalogue));
}

} // namespace

class HostileDriver : public testing::StoreDriver
{
    Q_OBJECT
    Q_PROPERTY(QStringList texts READ texts CONSTANT)
public:
    using StoreDriver::StoreDriver;
    QStringList texts() const { return hostileTexts(); }
    // The device reports the same texts on its state topics.
    Q_INVOKABLE void sendDeviceState()
    {
        const QStringList texts = hostileTexts();
        json::array list;
        for (const QString &text : texts)
            list.push_back(jsonText(text));
        // The array travels as JSON inside a string, which escapes the quotes some texts contain.
        const QString array = QString::fromUtf8(json::serialize(list));
        json::object ip;
        ip["zq-if"] = jsonText(texts.at(0));
        connection(true);
        // Matches the "arm64" that every catalogue entry lists.
        message(QStringLiteral("/corvane/_arch"), QStringLiteral("arm64"));
        // Sent as plain text, unlike the JSON payloads below.
        message(QStringLiteral("/corvane/_version"), texts.at(1));
        message(QStringLiteral("/corvane/_ip"), QString::fromUtf8(json::serialize(ip)));
        // These names equal the catalogue keys, as both come from hostileTexts().
        message(QStringLiteral("/corvane/_installed"), array);
        message(QStringLiteral("/corvane/_running"), array);
        message(QStringLiteral("/corvane/_screens_available"), array);
        message(QStringLiteral("/corvane/_errors"), array);
    }
};

// Qt Quick Test finds these slots by name, so their signatures must stay as they are.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        const QString path = m_dir.filePath(QStringLiteral("catalogue.json"));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(hostileCatalogue(hostileTexts()));
        // Closing flushes the buffered bytes, so the file is complete before its path is handed
        // on.
        out.close();
        Configmodel config;
        config.dataUrl = path;
        config.versionUrl = QString(); // no update check from here
        testing::prepareScreens(config);

        m_app = new MyApp({}, this);
        // An empty handler keeps an exit request from ending the test run.
        m_app->setExitHandler([](int) {});
        m_driver = new HostileDriver(m_app->containerProvider(), this);
        m_driver->expose();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Qt Quick Test makes a new engine for each test file; the application and its store are
        // shared between them.
        testing::prepareEngine(engine, m_app->containerProvider(), m_app);
    }

private:
    QTemporaryDir m_dir;
    MyApp *m_app = nullptr;
    HostileDriver *m_driver = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(test_hostile_text, Setup)

#include "setup.moc"
