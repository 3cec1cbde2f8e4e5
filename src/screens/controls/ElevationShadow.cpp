/*
 * Draws a shadow by rendering a small image once and stretching it around the item. reaches()
 * turns elevation, radius and face size into three glow rectangles; marginsFor() and
 * stretchableFace() derive from them how small the image may be, and render() fills it. patch()
 * keeps the results in a process-wide cache behind a mutex, and updatePaintNode() lays eight
 * pieces of the image around the face as scene graph nodes. The glow geometry is in logical pixels
 * and the images are in device pixels, with `scale` converting between them.
 */
#include "ElevationShadow.h"

#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace corvane {

namespace {

// Lengths are in logical pixels. The offset moves the glow down only, and a negative spread makes
// its rectangle smaller than the face.
struct Glow
{
    int offset;
    int blur;
    int spread;
    double alpha;
};

// Material's three shadows per elevation (offset, blur, spread), after
// Angular Material, with the style's opacities.
constexpr std::array<std::array<Glow, 3>, 6> glowTable{{
    {{{1, 3, 0, 0.2}, {1, 1, 0, 0.14}, {2, 1, -1, 0.12}}},
    {{{1, 5, 0, 0.2}, {2, 2, 0, 0.14}, {3, 1, -2, 0.12}}},
    {{{1, 8, 0, 0.2}, {3, 4, 0, 0.14}, {3, 3, -2, 0.12}}},
    {{{2, 4, -1, 0.2}, {4, 5, 0, 0.14}, {1, 10, 0, 0.12}}},
    {{{3, 5, -1, 0.2}, {5, 8, 0, 0.14}, {1, 14, 0, 0.12}}},
    {{{3, 5, -1, 0.2}, {6, 10, 0, 0.14}, {1, 18, 0, 0.12}}},
}};

// One glow laid out around a face: how far its rectangle reaches past each
// edge of the face, and over how many pixels it fades in from its border.
struct Reach
{
    // A reach can be negative, when the offset pushes that edge of the glow inside the face.
    double left, top, right, bottom;
    double ramp;
    double alpha;
};

std::array<Reach, 3> reaches(int elevation, qreal radius, bool fullWidth, QSizeF face)
{
    // Elevations outside the table take the nearest row: 0 draws like 1, and 9 like 6.
    const auto &glows = glowTable[std::clamp(elevation, 1, int(glowTable.size())) - 1];
    std::array<Reach, 3> result{};
    for (std::size_t i = 0; i < glows.size(); ++i) {
        const Glow &glow = glows[i];
        // As the style's glow computes it: a rectangle around the face grown by
        // the spread, then by the glow radius and a corner radius on each side.
        const double glowRadius = glow.blur / 2.0;
        const double corner = glow.blur + radius;
        // With fullWidth the glow gains one corner on each side, which moves its faded ends
        // outwards past the face.
        const double glowWidth = face.width() + 2.0 * glow.spread + (fullWidth ? 2.0 * corner : 0);
        const double glowHeight = face.height() + 2.0 * glow.spread;
        // The corner may not outgrow a small face: blur 18 and radius 0 on a 10 x 10 face give 10
        // / 2 + 9 = 14 instead of 18.
        const double clamped =
            std::clamp(corner, 0.0, std::min(glowWidth, glowHeight) / 2.0 + glowRadius);
        const double sideX = (glowWidth - face.width()) / 2.0 + glowRadius + clamped;
        const double sideY = (glowHeight - face.height()) / 2.0 + glowRadius + clamped;
        // Not the glow's own spread: this constant only shortens the blur's part of the ramp, to
        // 0.9025 of the glow radius.
        const double spread = 0.05;
        // Elevation 1, radius 0, first glow, on a large face: glow radius 1.5 and corner 3 reach
        // 4.5 sideways, 3.5 up and 5.5 down, with a ramp of 0.9025 * 1.5 + 6 = 7.35.
        result[i] = {sideX,
                     sideY - glow.offset,
                     sideX,
                     sideY + glow.offset,
                     (1.0 - spread) * (1.0 - spread) * glowRadius + 2.0 * clamped,
                     glow.alpha};
    }
    return result;
}

double smoothstep(double edge, double x)
{
    // A ramp of no width is a hard edge; this also keeps the division below from dividing by zero.
    if (edge <= 0)
        return x > 0 ? 1.0 : 0.0;
    const double t = std::clamp(x / edge, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The shadow around a face of `faceSize` device pixels, the face `margins` in
// from the image's edges.
QImage render(const std::array<Reach, 3> &glows, QSize faceSize, QMargins margins, qreal scale)
{
    QImage image(faceSize.width() + margins.left() + margins.right(),
                 faceSize.height() + margins.top() + margins.bottom(),
                 QImage::Format_ARGB32_Premultiplied);
    const double faceWidth = faceSize.width() / scale;
    const double faceHeight = faceSize.height() / scale;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Sampled at the pixel's centre and measured from the face's top left corner, so rows in
        // the top margin have a negative py.
        const double py = (y + 0.5 - margins.top()) / scale;
        for (int x = 0; x < image.width(); ++x) {
            const double px = (x + 0.5 - margins.left()) / scale;
            double covered = 0;
            for (const Reach &glow : glows) {
                // The distance to the nearer of the two opposite edges makes the glow symmetric
                // about its own middle; outside the glow it is negative and smoothstep() gives 0.
                const double dx = std::min(px + glow.left, faceWidth + glow.right - px);
                const double dy = std::min(py + glow.top, faceHeight + glow.bottom - py);
                const double shape = smoothstep(glow.ramp, dx) * smoothstep(glow.ramp, dy);
                // The style's glow spreads its fade this way.
                const double fade = std::clamp((shape - 0.025) / 0.95, 0.0, 1.0);
                // Halfway up the fade, a shape of 0.5 stays 0.5 after the clamp and is squared to
                // 0.25, so a glow of 0.2 contributes 0.05.
                const double alpha = glow.alpha * fade * fade;
                // Each glow is laid over the ones before it, not added: fully faded in, 0.2, 0.14
                // and 0.12 give 0.2, 0.312 and then 0.395.
                covered = alpha + covered * (1.0 - alpha);
            }
            // Black has no colour to multiply by alpha, so the plain value is already valid in the
            // premultiplied format.
            line[x] = qRgba(0, 0, 0, qRound(covered * 255));
        }
    }
    return image;
}

// Takes the furthest reach of the three glows on each edge, rounded up to whole device pixels so
// no fade is cut off. Starting from 0 keeps a negative reach from producing a negative margin.
QMargins marginsFor(const std::array<Reach, 3> &glows, qreal scale)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const Reach &glow : glows) {
        left = std::max(left, glow.left);
        top = std::max(top, glow.top);
        right = std::max(right, glow.right);
        bottom = std::max(bottom, glow.bottom);
    }
    return QMargins(int(std::ceil(left * scale)), int(std::ceil(top * scale)),
                    int(std::ceil(right * scale)), int(std::ceil(bottom * scale)));
}

// The smallest face, in device pixels, whose middle row and column lie where
// every glow has faded in fully: larger faces only repeat them.
QSize stretchableFace(const std::array<Reach, 3> &glows, qreal scale)
{
    double across = 0, down = 0;
    for (const Reach &glow : glows) {
        across = std::max(across, glow.ramp - std::min(glow.left, glow.right));
        down = std::max(down, glow.ramp - std::min(glow.top, glow.bottom));
    }
    // The odd size leaves one exact middle pixel with at least one pixel beside it. Elevation 1,
    // radius 0 at scale 1 needs 2.85 across and 3.95 down, which gives 2 * 3 + 3 = 9 by 2 * 4 + 3
    // = 11.
    return QSize(2 * int(std::ceil(across * scale)) + 3, 2 * int(std::ceil(down * scale)) + 3);
}

// A face that rounds to nothing still counts as one pixel, so the image has a middle to stretch.
QSize deviceSize(QSizeF face, qreal scale)
{
    return QSize(std::max(1, qRound(face.width() * scale)),
                 std::max(1, qRound(face.height() * scale)));
}

// Patches are few (one per look and size class) and shared by every window.
struct PatchCache
{
    // Held for every access to `patches`: with the threaded render loop, windows ask for patches
    // from different threads.
    QMutex mutex;
    QHash<QString, ElevationShadow::Patch> patches;
};

PatchCache &patchCache()
{
    static PatchCache cache;
    return cache;
}

// The scene graph's nodes for one shadow: eight pieces of the patch around
// the face (the face covers the middle), sharing one texture.
class ShadowNode : public QSGNode
{
public:
    ~ShadowNode() override
    {
        // The pieces point at the texture without owning it, so they go here, before the members
        // are destroyed.
        while (QSGNode *piece = firstChild()) {
            removeChildNode(piece);
            delete piece;
        }
    }

    std::unique_ptr<QSGTexture> texture;
    // The cacheKey() of the image the texture was made from; a different key means the texture is
    // out of date.
    qint64 imageKey = 0;
};

} // namespace

ElevationShadow::ElevationShadow(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

void ElevationShadow::setElevation(int elevation)
{
    if (m_elevation == elevation)
        return;
    // Stored as given; the limit to the table's rows applies only when drawing.
    m_elevation = elevation;
    update();
    emit elevationChanged();
}

void ElevationShadow::setRadius(qreal radius)
{
    // The comparison is relative, so next to 0 only 0 counts as equal: a change to or from a zero
    // radius is never swallowed.
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void ElevationShadow::setFullWidth(bool fullWidth)
{
    if (m_fullWidth == fullWidth)
        return;
    m_fullWidth = fullWidth;
    update();
    emit fullWidthChanged();
}

void ElevationShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone needs no new nodes, since their rectangles are relative to the item.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

ElevationShadow::Patch ElevationShadow::patch(int elevation, qreal radius, bool fullWidth,
                                              QSizeF face, qreal scale)
{
    const auto glows = reaches(elevation, radius, fullWidth, face);
    const QSize whole = deviceSize(face, scale);
    const QSize enough = stretchableFace(glows, scale);
    // Each axis is capped on its own. At elevation 1, radius 0 and scale 1, faces of 100 x 50 and
    // 300 x 200 both come down to 9 x 11 and share one patch, while a 100 x 6 face gets 9 x 6.
    const QSize faceSize(std::min(whole.width(), enough.width()),
                         std::min(whole.height(), enough.height()));
    const QString key = QStringLiteral("%1/%2/%3/%4x%5/%6")
                            .arg(elevation)
                            .arg(radius)
                            .arg(fullWidth)
                            .arg(faceSize.width())
                            .arg(faceSize.height())
                            .arg(scale);
    PatchCache &cache = patchCache();
    // Held through the rendering too, so two threads missing the same key do not both draw it.
    QMutexLocker lock(&cache.mutex);
    auto found = cache.patches.constFind(key);
    if (found != cache.patches.cend())
        return *found;
    Patch made;
    made.margins = marginsFor(glows, scale);
    made.image = render(glows, faceSize, made.margins, scale);
    // The middle pixel of the face, in image coordinates: margins of 5 and 4 around a 9 x 11 face
    // put it at (9, 9).
    made.stretch = QPoint(made.margins.left() + faceSize.width() / 2,
                          made.margins.top() + faceSize.height() / 2);
    // Only faces smaller than a patch have patches of their own size; a bound
    // keeps an item that animates its size from filling the cache.
    if (cache.patches.size() >= 64)
        cache.patches.clear();
    // The cached copy and the returned one share their pixels and cacheKey(), which lets
    // updatePaintNode() recognise a patch it already uploaded.
    cache.patches.insert(key, made);
    return made;
}

// Neither capped nor cached, so the cost grows with the face's area on every call. `margins` may
// be null.
QImage ElevationShadow::drawWhole(int elevation, qreal radius, bool fullWidth, QSizeF face,
                                  qreal scale, QMargins *margins)
{
    const auto glows = reaches(elevation, radius, fullWidth, face);
    const QMargins around = marginsFor(glows, scale);
    if (margins)
        *margins = around;
    return render(glows, deviceSize(face, scale), around, scale);
}

QSGNode *ElevationShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<ShadowNode *>(old);
    // An empty item has no shadow; the old node is deleted here because null is returned in its
    // place.
    if (width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    const qreal scale = window()->effectiveDevicePixelRatio();
    const Patch patch = ElevationShadow::patch(m_elevation, m_radius, m_fullWidth, size(), scale);
    if (!node)
        node = new ShadowNode;
    // A resize that yields the same patch skips this block and only moves the rectangles below.
    if (!node->texture || node->imageKey != patch.image.cacheKey()) {
        while (QSGNode *piece = node->firstChild()) {
            node->removeChildNode(piece);
            delete piece;
        }
        // Only after the old pieces are gone, as this destroys the texture they pointed at.
        node->texture.reset(window()->createTextureFromImage(patch.image));
        node->imageKey = patch.image.cacheKey();
        for (int piece = 0; piece < 8; ++piece) {
            QSGImageNode *image = window()->createImageNode();
            image->setTexture(node->texture.get());
            // The node owns the one texture; a piece that owned it would delete it under the other
            // seven.
            image->setOwnsTexture(false);
            // Linear filtering would blend the single stretched pixel with its neighbours along
            // the whole edge.
            image->setFiltering(QSGTexture::Nearest);
            node->appendChildNode(image);
        }
    }

    // Source columns and rows: before the stretched pixel, the pixel, after it.
    const QMargins &m = patch.margins;
    const int imageWidth = patch.image.width();
    const int imageHeight = patch.image.height();
    const std::array<double, 4> sourceX{0.0, double(patch.stretch.x()),
                                        double(patch.stretch.x() + 1), double(imageWidth)};
    const std::array<double, 4> sourceY{0.0, double(patch.stretch.y()),
                                        double(patch.stretch.y() + 1), double(imageHeight)};
    const double left = -m.left() / scale;
    const double top = -m.top() / scale;
    const double right = width() + m.right() / scale;
    const double bottom = height() + m.bottom() / scale;
    // The outer pieces keep their device size and the middle takes up the rest. For a 19 pixel
    // wide image with stretch 9 and margins 5, at scale 1 on a 100 wide face, source 0, 9, 10, 19
    // maps to -5, 4, 96, 105.
    const std::array<double, 4> targetX{left, left + sourceX[1] / scale,
                                        right - (imageWidth - sourceX[2]) / scale, right};
    const std::array<double, 4> targetY{top, top + sourceY[1] / scale,
                                        bottom - (imageHeight - sourceY[2]) / scale, bottom};
    auto *piece = static_cast<QSGImageNode *>(node->firstChild());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Skipped without moving on to the next piece, so the eight nodes match the eight
            // remaining cells in order; the count must agree with the loop that creates them.
            if (row == 1 && column == 1)
                continue;
            piece->setSourceRect(QRectF(sourceX[column], sourceY[row],
                                        sourceX[column + 1] - sourceX[column],
                                        sourceY[row + 1] - sourceY[row]));
            piece->setRect(QRectF(targetX[column], targetY[row],
                                  targetX[column + 1] - targetX[column],
                                  targetY[row + 1] - targetY[row]));
            piece = static_cast<QSGImageNode *>(piece->nextSibling());
        }
    }
    return node;
}

} // namespace corvane
