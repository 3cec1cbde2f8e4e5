#include "CatalogueFixtures.h"
#include "home/ContainerImageProvider.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"

#include <QBuffer>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QSGTexture>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace corvane;

namespace {

QImage pattern()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

QByteArray png(const QImage &image)
{
    return encoded(image, "PNG");
}

} // namespace

// What the image provider hands to the scene graph for a card's picture.
class TestPictureProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The textures are made by a real window's scene graph.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(64, 64);
        m_window->show();
        QTRY_VERIFY(m_window->isSceneGraphInitialized());

        boost::json::object entry = fixtures::minimalEntry();
        entry["picture"] = fixtures::pictureText(png(pattern()));
        QString error;
        m_store.catalogue().setCatalogue(ContainerService::parseCatalogue(
            fixtures::text(boost::json::object{{"pattern", entry}}), &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase() { m_window.reset(); }

    // The software renderer's texture shares the factory's pixels, so the
    // factory keeps them: when Qt asks for them again (each time a picture
    // comes back from its pixmap cache) they are not decoded anew.
    void factoryKeepsPixelsTheTextureShares()
    {
        ContainerImageProvider provider(&m_store, 0); // no cache holding a copy
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(QStringLiteral("pattern"), QSize(32, 32)));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait());
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        QVERIFY(factory);
        QCOMPARE(factory->textureSize(), QSize(32, 24));
        QCOMPARE(factory->textureByteCount(), 32 * 24 * 4);

        const QImage shown = factory->image();
        const QImage expected =
            pattern().scaled(32, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(shown, expected);

        std::unique_ptr<QSGTexture> texture(factory->createTexture(m_window.get()));
        QVERIFY(texture);
        QCOMPARE(texture->textureSize(), QSize(32, 24));
        // The very pixels it had: neither copied nor decoded again.
        const QImage again = factory->image();
        QCOMPARE(again, expected);
        QCOMPARE(again.constBits(), shown.constBits());

        // A scene graph that let its textures go makes them anew.
        std::unique_ptr<QSGTexture> remade(factory->createTexture(m_window.get()));
        QVERIFY(remade);
        QCOMPARE(remade->textureSize(), QSize(32, 24));
        QCOMPARE(factory->image().constBits(), shown.constBits());
    }

    // A catalogue picture in any format Qt reads is shown; one that is broken
    // or no picture at all gives no texture rather than a blank one.
    void decodesEachFormat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("tolerance"); // per channel, for lossy formats
        QTest::addColumn<bool>("decodes");
        QTest::newRow("png") << png(pattern()) << 0 << true;
        QTest::newRow("jpeg") << encoded(pattern(), "JPEG") << 24 << true;
        QTest::newRow("bmp") << encoded(pattern(), "BMP") << 0 << true;
        QTest::newRow("png signature, broken body")
            << QByteArray(png(pattern()).left(40) + QByteArray(64, 'x')) << 0 << false;
        QTest::newRow("not a picture") << QByteArray("plain text, not a picture") << 0 << false;
    }
    void decodesEachFormat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, tolerance);
        QFETCH(bool, decodes);
        boost::json::object entry = fixtures::minimalEntry();
        entry["picture"] = fixtures::pictureText(bytes);
        QString error;
        ContainerProvider store;
        store.catalogue().setCatalogue(ContainerService::parseCatalogue(
            fixtures::text(boost::json::object{{"picture", entry}}), &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        ContainerImageProvider provider(&store, 0);
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(QStringLiteral("picture"), QSize(64, 48)));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait());
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        QCOMPARE(bool(factory), decodes);
        if (!decodes)
            return;
        const QImage shown = factory->image();
        const QImage expected = pattern();
        QCOMPARE(shown.size(), expected.size());
        for (const QPoint at : {QPoint(0, 0), QPoint(31, 23), QPoint(63, 47)}) {
            const QRgb got = shown.pixel(at);
            const QRgb want = expected.pixel(at);
            QVERIFY2(qAbs(qRed(got) - qRed(want)) <= tolerance &&
                         qAbs(qGreen(got) - qGreen(want)) <= tolerance &&
                         qAbs(qBlue(got) - qBlue(want)) <= tolerance,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(at.x()).arg(at.y())));
        }
    }

    void unknownPictureHasNoFactory()
    {
        ContainerImageProvider provider(&m_store);
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(QStringLiteral("nothing"), QSize(32, 32)));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait());
        QVERIFY(!response->textureFactory());
        QVERIFY(!response->errorString().isEmpty());
    }

private:
    ContainerProvider m_store;
    std::unique_ptr<QQuickWindow> m_window;
};

QTEST_MAIN(TestPictureProvider)
#include "test_picture_provider.moc"
