// Screen tests: one store for every test file, the shipped assets, and a small
// catalogue read from a local file.
#include "MyApp.h"
#include "Singletons.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

// What the tests reach beside the store: the catalogue file and the browser.
class TestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
public:
    explicit TestSupport(ContainerProvider *store, QObject *parent = nullptr)
        : QObject(parent), m_store(store)
    {
    }

    QStringList openedUrls() const { return m_opened; }

    Q_INVOKABLE void clearOpenedUrls()
    {
        m_opened.clear();
        emit openedUrlsChanged();
    }
    // A device message as the connection hands it to the store.
    Q_INVOKABLE void deviceMessage(const QString &topic, const QString &message)
    {
        m_store->onMessage(topic, message);
    }
    Q_INVOKABLE void deviceConnected(bool connected)
    {
        m_store->onConnectionStatusChanged(connected);
    }
    // The launch configuration's local mode, for engines created after the call.
    Q_INVOKABLE void setLocal(bool local)
    {
        Configmodel config = appConfig();
        config.isLocal = local;
        setAppConfig(config);
    }

public slots:
    // Stands in for the system browser.
    void openUrl(const QUrl &url)
    {
        m_opened.append(url.toString());
        emit openedUrlsChanged();
    }

signals:
    void openedUrlsChanged();

private:
    ContainerProvider *m_store;
    QStringList m_opened;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        registerIconFonts();

        // The catalogue is read from a local path; one entry must stay a new release.
        QFile fixture(QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json"));
        fixture.open(QIODevice::ReadOnly);
        QByteArray text = fixture.readAll();
        text.replace("@RECENT@", QDate::currentDate().addDays(-3).toString(Qt::ISODate).toUtf8());
        m_catalogue = m_dir.filePath(QStringLiteral("catalogue.json"));
        QFile out(m_catalogue);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        out.close();

        Configmodel config;
        config.dataUrl = m_catalogue;
        setAppConfig(config);

        m_app = new MyApp(this);
        m_app->setExitHandler([](int) {}); // local-mode tests must not end the run
        m_support = new TestSupport(m_app->containerProvider(), this);
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), m_support, "openUrl");
        setQmlApp(m_app);
        setQmlStore(m_app->containerProvider());
        static TestSupport *support = m_support;
        qmlRegisterSingletonType<TestSupport>(
            "CorvaneTest", 1, 0, "TestSupport", [](QQmlEngine *, QJSEngine *) -> QObject * {
                QJSEngine::setObjectOwnership(support, QJSEngine::CppOwnership);
                return support;
            });
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("container"),
                                 new ContainerImageProvider(m_app->containerProvider()));
    }

private:
    QTemporaryDir m_dir;
    QString m_catalogue;
    MyApp *m_app = nullptr;
    TestSupport *m_support = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(test_home_screen, Setup)

#include "setup.moc"
