// Detail screen tests: one store for every test file, the shipped assets, and a
// small catalogue read from a local file.
#include "MyApp.h"
#include "Singletons.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QDesktopServices>
#include <QQmlEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

namespace corvane {
// The device messages cannot take an architecture or an address back; a case
// that needs "none reported" starts from here.
struct CatalogueTestAccess
{
    static void forgetDevice(ContainerProvider &store)
    {
        store.m_deviceArchitectures.clear();
        emit store.deviceArchitecturesChanged();
        store.m_deviceIp.reset();
        emit store.deviceIpChanged();
    }
};
} // namespace corvane

using namespace corvane;

// What the tests reach beside the store: device messages and the browser.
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
    Q_INVOKABLE void deviceMessage(const QString &topic, const QString &message)
    {
        m_store->onMessage(topic, message);
    }
    // No architecture, no address, nothing installed or being installed, an empty cart.
    Q_INVOKABLE void resetDevice()
    {
        CatalogueTestAccess::forgetDevice(*m_store);
        m_store->onMessage(QStringLiteral("/corvane/_installed"), QStringLiteral("[]"));
        m_store->onMessage(QStringLiteral("/corvane/_processing"), QStringLiteral("[]"));
        m_store->clearCart();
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

        Configmodel config;
        config.dataUrl = QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json");
        setAppConfig(config);

        m_app = new MyApp(this);
        m_app->setExitHandler([](int) {});
        m_support = new TestSupport(m_app->containerProvider(), this);
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), m_support, "openUrl");
        setQmlApp(m_app);
        setQmlStore(m_app->containerProvider());
        registerQmlSingletons();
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
    MyApp *m_app = nullptr;
    TestSupport *m_support = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(test_detail_screen, Setup)

#include "setup.moc"
