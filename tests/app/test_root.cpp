/*
 * Runs the application object, its windows and the root QML scene inside the test process and
 * checks the idle exit, the window state and which presses count as activity. The app
 * configuration is global, so each case that builds a MyApp calls setAppConfig first. An exit
 * handler records the exit code, so the test process can carry on. Timer resets are counted from
 * the "Reset Timer" debug lines that a DebugCapture collects while it exists.
 */
#include "ActivityDetector.h"
#include "DebugCapture.h"
#include "MyApp.h"
#include "Singletons.h"
#include "WindowSetup.h"
#include "models/ConfigModel.h"
#include "utils/Assets.h"
#include "utils/Durations.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The plugin is linked statically and no code here refers to it, so without this reference the
// linker could drop it and its QML types.
Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace std::chrono_literals;

class TestRoot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The timeout is shared by all cases, and the waits below are chosen around 400 ms: 200
        // and 300 stay under it, 700 goes past it. Changing it means changing them too.
        durations::inactivityTimeout = 400ms;
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
    }

    // The screens make file URLs of the asset root, so a relative one is
    // taken from the current directory at once.
    void relativeAssetRootBecomesAbsolute()
    {
        Assets::setRoot(QStringLiteral("bundle/assets"));
        // The leading "assets/" stands for the root itself, so the result ends in
        // bundle/assets/logo.png, not in bundle/assets/assets/logo.png.
        const QString logo = Assets::path(QStringLiteral("assets/logo.png"));
        // The root is restored before the comparison, because a failing QCOMPARE returns at once
        // and would leave the relative root to later cases.
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        QCOMPARE(logo, QDir::current().absoluteFilePath(QStringLiteral("bundle/assets/logo.png")));
    }

    void localModeExitsWithZeroWhenIdle()
    {
        Configmodel config;
        config.isLocal = true;
        setAppConfig(config);
        MyApp app;
        // The optional tells "not called yet" from "called with 0", which a plain int could not.
        std::optional<int> exitCode;
        app.setExitHandler([&](int code) { exitCode = code; });
        QTRY_VERIFY_WITH_TIMEOUT(exitCode.has_value(), 2000);
        QCOMPARE(*exitCode, 0);
    }

    void activityRestartsTheFullTime()
    {
        Configmodel config;
        config.isLocal = true;
        setAppConfig(config);
        MyApp app;
        std::optional<int> exitCode;
        QElapsedTimer clock;
        clock.start();
        app.setExitHandler([&](int code) { exitCode = code; });
        DebugCapture debug;
        QTest::qWait(300);
        app._resetTimer();
        const qint64 resetAt = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(exitCode.has_value(), 2000);
        // Without a restart the exit would come about 100 ms after the reset, at 400 ms in all. A
        // full new period needs 400 ms from the reset; 10 ms are allowed for timer precision.
        QVERIFY2(clock.elapsed() - resetAt >= 390, "expired before the restarted period");
        QCOMPARE(debug.count(QStringLiteral("Reset Timer")), 1);
    }

    void typingInTheDevicePanelCounts()
    {
        Configmodel config;
        config.isLocal = true;
        setAppConfig(config);
        MyApp app;
        std::optional<int> exitCode;
        app.setExitHandler([&](int code) { exitCode = code; });
        DebugCapture debug;
        // The four waits add up to 800 ms, twice the timeout, yet no gap is longer than about 200
        // ms. The app survives only if every event raised on the store restarts its timer.
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(200);
            app.containerProvider()->raiseUserEvent();
        }
        QVERIFY(!exitCode.has_value());
        QCOMPARE(debug.count(QStringLiteral("Reset Timer")), 4);
    }

    void desktopModeNeverExits()
    {
        setAppConfig(Configmodel());
        MyApp app;
        bool exited = false;
        app.setExitHandler([&](int) { exited = true; });
        QTest::qWait(700);
        QVERIFY(!exited);
        QVERIFY(!app.timerActive());
    }

    void windowPreparation()
    {
        QQuickWindow plain;
        plain.resize(640, 400);
        Configmodel config;
        config.windowManagerWait = false; // no effect without fullScreen
        configureWindows(&plain, config);
        QCOMPARE(plain.size(), QSize(640, 400));
        QVERIFY(!(plain.windowStates() & Qt::WindowFullScreen));

        for (bool wait : {true, false}) {
            QQuickWindow window;
            window.resize(1024, 700);
            // The window starts maximized so that the last check means something: full screen has
            // to replace that state, not join it.
            window.showMaximized();
            config.fullScreen = true;
            config.windowManagerWait = wait;
            configureWindows(&window, config);
            // The state may change only after events have been handled, hence the retrying check.
            QTRY_VERIFY(window.windowStates() & Qt::WindowFullScreen);
            QVERIFY(!(window.windowStates() & Qt::WindowMaximized));
        }
    }

    void pressesAnywhereReachTheTimer()
    {
        setAppConfig(Configmodel());
        MyApp app;
        QQmlApplicationEngine engine;
        // The singletons must be in place before load(), since the root scene can use them as soon
        // as it is created.
        provideSingletons(engine, app.containerProvider(), &app);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Corvane/screens/MyApp.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Corvane Launcher"));
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // A control that takes the press: one reset, from the window-wide detector.
        QQmlComponent component(&engine);
        // The button covers x 20 to 120 and y 300 to 340 of the window's content, so the clicks at
        // (60, 320) land inside it.
        component.setData(
            "import QtQuick.Controls\nButton { x: 20; y: 300; width: 100; height: 40 }", {});
        auto *button = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(button, qPrintable(component.errorString()));
        button->setParentItem(window->contentItem());
        DebugCapture debug;
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(60, 320));
        QCOMPARE(debug.count(QStringLiteral("Reset Timer")), 1);

        // A spot no control takes (the device status line, a plain label): the
        // press, and the completed tap nothing took.
        auto *status = window->findChild<QQuickItem *>(QStringLiteral("statusBox"));
        QVERIFY(status);
        const QPoint empty =
            status->mapToScene(QPointF(status->width() / 2, status->height() / 2)).toPoint();
        debug.clear();
        QTest::mouseClick(window, Qt::LeftButton, {}, empty);
        QCOMPARE(debug.count(QStringLiteral("Reset Timer")), 2);

        // Other buttons are not activity.
        debug.clear();
        QTest::mouseClick(window, Qt::RightButton, {}, QPoint(60, 320));
        QCOMPARE(debug.count(QStringLiteral("Reset Timer")), 0);
        // create() hands ownership to the caller and setParentItem sets only the visual parent, so
        // the button has to be deleted here.
        delete button;
    }
};

QTEST_MAIN(TestRoot)
#include "test_root.moc"
