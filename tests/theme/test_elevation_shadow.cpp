// The elevation shadow drawn from a small stretchable image: stretched to a
// face, it is the shadow drawn whole, and in a window it lands around its item.
#include "controls/ElevationShadow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

// The plugin is linked in statically, so this reference is what lets `import Corvane` in the
// inline document further down resolve.
Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using corvane::ElevationShadow;

namespace {
// The patch stretched as the scene graph stretches it: its middle row and
// column repeated until it spans `size`.
QImage stretched(const ElevationShadow::Patch &patch, QSize size)
{
    // The output keeps the patch's pixel format, so copying pixels does not add a conversion that
    // could shift alpha values.
    QImage out(size, patch.image.format());
    // Exactly one row and one column are repeatable. What lies after them must keep its size,
    // hence the extra 1 taken off.
    const int afterX = patch.image.width() - patch.stretch.x() - 1;
    const int afterY = patch.image.height() - patch.stretch.y() - 1;
    // Maps an output coordinate back to a patch coordinate along one axis. With a patch 5 wide,
    // stretch 2 and therefore 2 after, spanning 10: outputs 0 and 1 map to themselves, 2 to 7 all
    // read column 2, and 8 and 9 read 3 and 4. When the sizes are equal the mapping is the
    // identity. The span must not be smaller than the patch, or the fixed ends would overlap.
    const auto source = [](int at, int stretch, int after, int whole, int full) {
        if (at < stretch)
            return at;
        if (at >= full - after)
            return at - (full - whole);
        return stretch;
    };
    for (int y = 0; y < size.height(); ++y) {
        const int sy = source(y, patch.stretch.y(), afterY, patch.image.height(), size.height());
        for (int x = 0; x < size.width(); ++x) {
            const int sx = source(x, patch.stretch.x(), afterX, patch.image.width(), size.width());
            out.setPixel(x, y, patch.image.pixel(sx, sy));
        }
    }
    return out;
}

// Compares alpha only, so a difference in colour goes unnoticed. The loops follow the size of `a`,
// so `b` has to be at least as large.
int largestAlphaDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return largest;
}
} // namespace

class TestElevationShadow : public QObject
{
    Q_OBJECT
private slots:
    void patchStretchesToTheWholeShadow_data()
    {
        QTest::addColumn<int>("elevation");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("fullWidth");
        QTest::addColumn<QSizeF>("face");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("tool bar") << 2 << 0.0 << true << QSizeF(1280, 112) << 1.0;
        QTest::newRow("side bar") << 1 << 2.0 << false << QSizeF(300, 570) << 1.0;
        QTest::newRow("detail tool bar, dense") << 4 << 0.0 << true << QSizeF(800, 56) << 1.0;
        QTest::newRow("high density") << 2 << 4.0 << false << QSizeF(200, 90) << 2.0;
        // A face this small leaves little or nothing to stretch, which is the case the size check
        // in the test is there for.
        QTest::newRow("smaller than the patch") << 4 << 6.0 << false << QSizeF(18, 12) << 1.0;
        // An elevation outside the ordinary steps must still give the patch and the whole shadow
        // the same result.
        QTest::newRow("unknown elevation") << 30 << 0.0 << false << QSizeF(120, 120) << 1.0;
    }
    void patchStretchesToTheWholeShadow()
    {
        QFETCH(int, elevation);
        QFETCH(qreal, radius);
        QFETCH(bool, fullWidth);
        QFETCH(QSizeF, face);
        QFETCH(qreal, scale);
        QMargins margins;
        const QImage whole =
            ElevationShadow::drawWhole(elevation, radius, fullWidth, face, scale, &margins);
        const ElevationShadow::Patch patch =
            ElevationShadow::patch(elevation, radius, fullWidth, face, scale);
        QCOMPARE(patch.margins, margins);
        // Checked before stretching, because `stretched` can only enlarge: a patch larger than the
        // whole shadow would make its two fixed ends overlap.
        QVERIFY(patch.image.width() <= whole.width() && patch.image.height() <= whole.height());
        // No tolerance here: both images come from the same drawing code, so even one alpha level
        // of difference fails.
        QCOMPARE(largestAlphaDifference(stretched(patch, whole.size()), whole), 0);
        // Something is drawn below the face, and nothing far out.
        QVERIFY(qAlpha(whole.pixel(whole.width() / 2, whole.height() - margins.bottom())) > 0);
        QCOMPARE(qAlpha(whole.pixel(0, 0)), 0);
    }

    // Drawn by the software renderer (the offscreen platform has no OpenGL):
    // what the window shows around a white face on white is the shadow.
    void drawnAroundItsItem()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import Corvane
Window {
    width: 400; height: 300; visible: true; color: "white"
    ElevationShadow { id: shadow; x: 50; y: 60; width: 300; height: 120; elevation: 2 }
    Rectangle { anchors.fill: shadow; color: "white" }
}
)",
                          QUrl());
        // Declared after the engine and the component, so the window is destroyed before both of
        // them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        // The grab has to wait until the window is exposed, so that there is a rendered scene to
        // read.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage shot = window->grabWindow();
        QMargins margins;
        // Same elevation, radius, face and scale as the item in the window. Scale 1.0 also means
        // that pixels of the grab are taken as window coordinates one to one.
        const QImage whole =
            ElevationShadow::drawWhole(2, 0, false, QSizeF(300, 120), 1.0, &margins);
        int largest = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                // The whole shadow's image starts outside the item by its left and top margins.
                // With a left margin of 6, for example, image column 0 is window column 44.
                const QPoint at(50 - margins.left() + x, 60 - margins.top() + y);
                // Black at a given alpha over white leaves 255 minus that alpha in each channel:
                // alpha 51 gives 204, so reading red alone is enough.
                const int expected = qRound(255 * (1 - qAlpha(whole.pixel(x, y)) / 255.0));
                // The white rectangle covers the shadow on the face itself, so only the pixels
                // around it can be compared.
                if (QRect(50, 60, 300, 120).contains(at))
                    continue;
                largest = std::max(largest, std::abs(qRed(shot.pixel(at)) - expected));
            }
        }
        QVERIFY2(largest <= 2, qPrintable(QStringLiteral("off by %1 levels").arg(largest)));
        // Row 181 lies just under the face, which ends at row 179. Requiring it to be visibly
        // darker than white keeps the test from passing when neither image contains a shadow.
        QVERIFY(qRed(shot.pixel(200, 60 + 120 + 1)) < 250);
        // Row 290 is far below the face, so a shadow spilling beyond the compared area would show
        // up here.
        QCOMPARE(shot.pixel(200, 290), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(TestElevationShadow)
#include "test_elevation_shadow.moc"
