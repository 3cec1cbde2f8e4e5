// corvane-icon-render LOGO.png OUTDIR SIZE...
// Cuts the square mark out of the wide logo and writes it as
// OUTDIR/<size>x<size>/apps/corvane-launcher.png for each size (the hicolor
// layout), so the menu icon always follows assets/logo.png.
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

bool opaque(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 16;
}

// The mark is the first opaque shape from the left, set apart from the
// lettering by a transparent gap. Falls back to the whole picture.
QRect markOf(const QImage &logo)
{
    const QRect whole = logo.rect();
    for (int x = 0; x < logo.width(); ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < logo.height(); ++y) {
            if (opaque(logo, x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0)
            continue;
        const int middle = (top + bottom) / 2;
        int right = x;
        while (right + 1 < logo.width() && opaque(logo, right + 1, middle))
            ++right;
        const int centre = (x + right) / 2;
        int markTop = 0;
        while (markTop < logo.height() && !opaque(logo, centre, markTop))
            ++markTop;
        int markBottom = logo.height() - 1;
        while (markBottom > markTop && !opaque(logo, centre, markBottom))
            --markBottom;
        const QRect mark(QPoint(x, markTop), QPoint(right, markBottom));
        return mark.width() >= 16 && mark.height() >= 16 ? mark : whole;
    }
    return whole;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: corvane-icon-render LOGO.png OUTDIR SIZE...\n");
        return 2;
    }
    const QImage logo =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (logo.isNull()) {
        std::fprintf(stderr, "corvane-icon-render: cannot read %s\n", argv[1]);
        return 1;
    }
    const QRect mark = markOf(logo);
    const int side = qMax(mark.width(), mark.height());
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.drawImage((side - mark.width()) / 2, (side - mark.height()) / 2, logo.copy(mark));
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString dir =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString file = dir + QStringLiteral("/corvane-launcher.png");
        if (size <= 0 || !QDir().mkpath(dir) ||
            !square.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(file)) {
            std::fprintf(stderr, "corvane-icon-render: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
