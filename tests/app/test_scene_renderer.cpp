// Which renderer the window gets. Run under xvfb-run: Xvfb offers no direct
// rendering, so OpenGL there would rasterize on the CPU.
#include "WindowSetup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using namespace corvane;

class TestSceneRenderer : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: run under xvfb-run");
    }

    // First, while no window has fixed the scene graph's backend.
    void qtsOwnSwitchStillDecides()
    {
        qputenv("QT_QUICK_BACKEND", "rhi");
        chooseSceneRenderer();
        qunsetenv("QT_QUICK_BACKEND");
        QCOMPARE(QQuickWindow::sceneGraphBackend(), QString());
    }

    void withoutDirectRenderingTheSoftwareRendererDraws()
    {
        chooseSceneRenderer();
        QCOMPARE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.rendererInterface());
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }
};

QTEST_MAIN(TestSceneRenderer)
#include "test_scene_renderer.moc"
