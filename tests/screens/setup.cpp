// Screen tests: one store for every test file, the shipped assets, and a small
// catalogue read from a local file.
#include "MyApp.h"
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"

#include <QAccessible>
#include <QDate>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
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

// The grid card, or the card body, that an object is part of (the nearest
// item with "retired" and "strip"), or null. A spare body is retired too.
QQuickItem *cardOf(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    while (item && !(item->property("retired").isValid() && item->property("strip").isValid()))
        item = item->parentItem();
    return item;
}

} // namespace

// What the home screen tests reach beside the store: its accessibility tree.
class HomeDriver : public testing::StoreDriver
{
    Q_OBJECT
public:
    using StoreDriver::StoreDriver;

    // What the accessibility tree shows of the grid's cards: the names of the
    // cards in it, and how many of its interfaces belong to a card the grid
    // keeps without a row (pooled, or its row gone) or to a spare card body.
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
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        // The catalogue is read from a local path; one entry must stay a new release.
        QFile fixture(QStringLiteral(CORVANE_TEST_DATA_DIR "/catalogue.json"));
        fixture.open(QIODevice::ReadOnly);
        QByteArray text = fixture.readAll();
        text.replace("@RECENT@", QDate::currentDate().addDays(-3).toString(Qt::ISODate).toUtf8());
        const QString catalogue = m_dir.filePath(QStringLiteral("catalogue.json"));
        QFile out(catalogue);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        out.close();

        Configmodel config;
        config.dataUrl = catalogue;
        testing::prepareScreens(config);

        m_app = new MyApp({}, this);
        m_app->setExitHandler([](int) {}); // local-mode tests must not end the run
        m_driver = new HomeDriver(m_app->containerProvider(), this);
        m_driver->standInForBrowser();
        m_driver->expose();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        testing::prepareEngine(engine, m_app->containerProvider(), m_app);
    }

private:
    QTemporaryDir m_dir;
    MyApp *m_app = nullptr;
    HomeDriver *m_driver = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(test_home_screen, Setup)

#include "setup.moc"
