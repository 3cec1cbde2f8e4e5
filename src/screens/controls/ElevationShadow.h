#pragma once

#include <QImage>
#include <QQuickItem>
#include <QRect>
#include <QSizeF>
#include <qqmlintegration.h>

namespace corvane {

// Material's elevation shadow around the item's own rectangle, as the
// style's three blurred glows draw it, but from one small stretchable image:
// no shader and no offscreen layer, so the software renderer draws it too.
class ElevationShadow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int elevation READ elevation WRITE setElevation NOTIFY elevationChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The shadow runs on past both ends, as under a tool bar.
    Q_PROPERTY(bool fullWidth READ fullWidth WRITE setFullWidth NOTIFY fullWidthChanged)
public:
    explicit ElevationShadow(QQuickItem *parent = nullptr);

    int elevation() const { return m_elevation; }
    void setElevation(int elevation);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool fullWidth() const { return m_fullWidth; }
    void setFullWidth(bool fullWidth);

    // The shadow of a face of size `face`, in an image whose middle row and
    // column may be stretched to any larger face: `margins` is how far the
    // image reaches past the face, `stretch` the pixel to repeat.
    struct Patch
    {
        QImage image;
        QMargins margins;
        QPoint stretch;
    };
    static Patch patch(int elevation, qreal radius, bool fullWidth, QSizeF face, qreal scale);
    // The same shadow drawn whole, pixel by pixel, at the face's own size.
    static QImage drawWhole(int elevation, qreal radius, bool fullWidth, QSizeF face, qreal scale,
                            QMargins *margins = nullptr);

signals:
    void elevationChanged();
    void radiusChanged();
    void fullWidthChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    int m_elevation = 1;
    qreal m_radius = 0;
    bool m_fullWidth = false;
};

} // namespace corvane
