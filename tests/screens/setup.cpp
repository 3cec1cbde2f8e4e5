// Screen tests: one store for every test file, the shipped assets, and a small
// catalogue read from a local file.
#include "MyApp.h"
#include "Singletons.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QAccessible>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

namespace {

// Every interface of an accessibility tree, depth first, as a screen reader walks it.
void walkAccessible(QAccessibleInterface *iface, QList<QAccessibleInterface *> &out, int depth = 0)
{
    if (!iface || depth > 64)
        return;
    out.append(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        walkAccessible(iface->child(i), out, depth + 1);
}

QList<QAccessibleInterface *> accessibleTree(QObject *window)
{
    QList<QAccessibleInterface *> all;
    walkAccessible(QAccessible::queryAccessibleInterface(window), all);
    return all;
}

// The grid card (an item with "pooled" and "strip") that an object is part of, or null.
QQuickItem *cardOf(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    while (item && !(item->property("pooled").isValid() && item->property("strip").isValid()))
        item = item->parentItem();
    return item;
}

} // namespace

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

    // What the accessibility tree shows of the grid's cards: the names of the
    // cards in it, and how many of its interfaces belong to a card the grid
    // keeps without a row (pooled, or its row gone).
    Q_INVOKABLE QVariantMap accessibleCards(QObject *window) const
    {
        QStringList names;
        int pooled = 0;
        for (QAccessibleInterface *iface : accessibleTree(window)) {
            QQuickItem *card = cardOf(iface->object());
            if (!card)
                continue;
            if (card->property("retired").toBool())
                ++pooled;
            if (card == iface->object())
                names.append(iface->text(QAccessible::Name));
        }
        return {{QStringLiteral("names"), names}, {QStringLiteral("pooledExposed"), pooled}};
    }
    // Presses, through the accessibility interface, every element whose name
    // begins with `prefix`, as a screen reader user could. Returns how many.
    Q_INVOKABLE int pressAccessible(QObject *window, const QString &prefix) const
    {
        int pressed = 0;
        for (QAccessibleInterface *iface : accessibleTree(window)) {
            if (!iface->text(QAccessible::Name).startsWith(prefix) || !iface->actionInterface())
                continue;
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            ++pressed;
        }
        return pressed;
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
