// The launcher's own window against corvane-device-sim: find the device with
// the refresh button, pick it, authenticate, and drive a container, all by
// pointer and keyboard as a person would.
#include "DeviceSimulator.h"
#include "MosquittoBroker.h"
#include "MyApp.h"
#include "Startup.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Assets.h"
#include "utils/Durations.h"
#include "utils/IconMap.h"

#include <QFont>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace std::chrono_literals;

class TestPanelWindow : public QObject
{
    Q_OBJECT

    MosquittoBroker broker;
    DeviceSimulator simulator;
    Launcher launcher;

    QQuickItem *find(const char *name, QObject *under = nullptr)
    {
        return (under ? under : static_cast<QObject *>(launcher.window))
            ->findChild<QQuickItem *>(name);
    }
    // Delegates made by a Repeater are visual children only.
    static QQuickItem *findVisual(QQuickItem *item, const char *name)
    {
        if (item->objectName() == QLatin1String(name))
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findVisual(child, name))
                return found;
        }
        return nullptr;
    }
    // Whether a popup other than the one holding `item` lies over `at`.
    bool coveredByPopup(QQuickItem *item, QPointF at) const
    {
        QQuickItem *root = launcher.window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        for (QQuickItem *layer : root->childItems()) {
            if (!layer->inherits("QQuickOverlay"))
                continue;
            for (QQuickItem *popup : layer->childItems()) {
                if (popup->isVisible() && popup->opacity() > 0 && !popup->isAncestorOf(item) &&
                    popup->mapRectToScene(popup->boundingRect()).contains(at))
                    return true;
            }
        }
        return false;
    }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // As a person would: move there first, and wait for a tooltip that is still
        // fading out (of the control the pointer left) to stop taking the click.
        QTest::mouseMove(launcher.window, at.toPoint());
        QTRY_VERIFY(!coveredByPopup(item, at));
        QTest::mouseClick(launcher.window, Qt::LeftButton, {}, at.toPoint());
    }
    void type(QQuickItem *field, const QString &text)
    {
        click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (const QChar c : text)
            QTest::keyClick(launcher.window, c.toLatin1());
        QCOMPARE(field->property("text").toString(), text);
    }
    ContainerProvider &store() { return *launcher.root->containerProvider(); }

    // The installed row of `name`, brought into view.
    QQuickItem *rowNamed(const QString &name)
    {
        QQuickItem *list = find("installedList");
        if (!list)
            return nullptr;
        const int count = list->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 2));
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                      Q_ARG(int, i));
            if (row && row->property("name").toString() == name)
                return row;
        }
        return nullptr;
    }
    QString symbolOf(const QString &name)
    {
        QQuickItem *row = rowNamed(name);
        QQuickItem *button = row ? find("startStopButton", row) : nullptr;
        return button ? button->property("iconName").toString() : QString();
    }

private slots:
    void initTestCase()
    {
        durations::authenticationWait = 300ms;
        durations::subscribeSettle = 50ms;
        // The probe is tested on its own. Here it only races the retained
        // architecture on a busy machine, and its modal dialog would take the clicks.
        durations::probeDelay = std::chrono::hours(1);
        durations::mdnsLookupTimeout = 600ms;
        QVERIFY(broker.start());
        QVERIFY(simulator.start(broker.port(), 200, DeviceSimulator::Discovery::Announced));

        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        QCOMPARE(startLauncher(launcher), 0);
        launcher.root->setExitHandler([](int) {});
        store().containerService().setBrokerPort(broker.port());
        launcher.window->resize(1280, 800);
        launcher.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(launcher.window));
        // Keys reach the focused field only once the window is active; on a busy
        // X server that comes after it is exposed.
        launcher.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(launcher.window));
        // Start once the catalogue load is over: the panel's rows and the
        // device's statuses all follow it.
        QTRY_VERIFY_WITH_TIMEOUT(!store().catalogue().isLoading(), 60000);
        QVERIFY(!store().catalogue().containers().empty());
    }

    void cleanupTestCase() { simulator.stop(); }

    // The window draws its icons from the shipped fonts, also where the system
    // has a font of the same design (Debian's Material Icons, also as WOFF2).
    void iconsDrawnFromTheShippedFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("regular") << "abc"
                                 << "fonts/MaterialIcons-Regular.ttf";
        QTest::newRow("outlined") << "abc_outlined"
                                  << "fonts/MaterialIconsOutlined-Regular.ttf";
        QTest::newRow("rounded") << "abc_rounded"
                                 << "fonts/MaterialIconsRound-Regular.ttf";
        QTest::newRow("sharp") << "abc_sharp"
                               << "fonts/MaterialIconsSharp-Regular.ttf";
    }
    void iconsDrawnFromTheShippedFonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFont font(IconMap::FromString(name).fontFamily());
        font.setPixelSize(24);
        const QRawFont shipped(Assets::path(file), 24);
        QVERIFY(shipped.isValid());
        // The outlines: TrueType's, or CFF's in the OpenType fonts.
        const char *outlines = shipped.fontTable("glyf").isEmpty() ? "CFF " : "glyf";
        const QByteArray drawn = QRawFont::fromFont(font).fontTable(outlines);
        QVERIFY(!drawn.isEmpty());
        QVERIFY(drawn == shipped.fontTable(outlines));
    }

    void findAuthenticateAndDrive()
    {
        QQuickItem *panel = find("devicePanel");
        QVERIFY(panel);
        QQuickItem *status = find("statusLabel");
        QCOMPARE(status->property("text").toString(), QString("Disconnected"));

        // Find the simulator and pick it.
        click(find("refreshButton"));
        QQuickItem *found = find("foundDevices");
        QTRY_VERIFY_WITH_TIMEOUT(
            found->property("values").toStringList().contains("Corvane Simulator"), 10000);
        click(found);
        QQuickItem *list = find("dropdownList", found);
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        const int index =
            found->property("shownValues").toStringList().indexOf("Corvane Simulator");
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                                  Q_ARG(int, index));
        click(item);
        QCOMPARE(find("addressField")->property("text").toString(), QString("127.0.0.1"));
        // The list fades out over the rows below: wait until it is gone.
        QTRY_VERIFY(!list->isVisible());

        // Credentials, then Authenticate.
        type(find("userField"), "operator");
        type(find("tokenField"), "pat-123");
        click(find("authenticateButton"));
        QTRY_VERIFY_WITH_TIMEOUT(store().device().connected(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(store().device().authenticated(), 10000);
        QTRY_COMPARE(status->property("text").toString(),
                     QString("Authenticated : arm64(3.0.0-sim)"));
        QCOMPARE(find("addressField")->property("text").toString(), QString("127.0.0.1"));

        // What the device reports.
        QTRY_COMPARE(find("installedList")->property("count").toInt(), 2);
        QQuickItem *cell = findVisual(launcher.window->contentItem(), "addressCell");
        QVERIFY(cell);
        QCOMPARE(cell->property("text").toString(), QString("lo : 127.0.0.1"));
        QVERIFY(rowNamed("base"));
        QVERIFY(!find("startStopButton", rowNamed("base"))->isVisible()); // locked on the device
        QCOMPARE(symbolOf("demo"), QString("play_arrow"));

        // Start and stop: the symbol follows the device's running list.
        click(find("startStopButton", rowNamed("demo")));
        QTRY_COMPARE(symbolOf("demo"), QString("stop"));
        QVERIFY(store().device().runningContainers().contains("demo"));
        click(find("startStopButton", rowNamed("demo")));
        QTRY_COMPARE(symbolOf("demo"), QString("play_arrow"));
        QVERIFY(!store().device().runningContainers().contains("demo"));
    }
};

QTEST_MAIN(TestPanelWindow)
#include "test_panel_window.moc"
