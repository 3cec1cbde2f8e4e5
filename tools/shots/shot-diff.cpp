// shot-diff BEFORE_DIR AFTER_DIR
// Compares the PNGs of two screenshot runs by name: per pair, the number of
// differing pixels and the largest difference in one colour channel.
// Exits 1 when a pair differs, a size differs or a file is missing on one side.
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Builds one sorted list of PNG names from both directories, then loads each name from both sides
// and compares the two images pixel by pixel. An image that fails to load or differs in size gets
// its own report line and skips the pixel loop. Each of these outcomes, like a differing pixel,
// clears one shared flag that decides the exit code, so a mismatch never stops the remaining
// comparisons. Exit code 2 is kept for wrong usage.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: shot-diff BEFORE_DIR AFTER_DIR\n");
        return 2;
    }
    const QDir before(args[1]), after(args[2]);
    QStringList names = before.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &name : after.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!names.contains(name))
            names.append(name);
    // Names found only in the second directory were appended at the end, so the merged list needs
    // sorting again.
    std::sort(names.begin(), names.end());

    bool same = true;
    std::printf("%-32s %10s %8s\n", "image", "pixels", "maxdiff");
    for (const QString &name : names) {
        // ARGB32 stores each pixel as one QRgb, which the scan line casts below rely on. A file
        // that is absent or cannot be decoded stays a null image through the conversion.
        const QImage a = QImage(before.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(after.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        if (a.isNull() || b.isNull()) {
            std::printf("%-32s missing in %s\n", qPrintable(name),
                        qPrintable(a.isNull() ? args[1] : args[2]));
            same = false;
            continue;
        }
        if (a.size() != b.size()) {
            std::printf("%-32s size %dx%d against %dx%d\n", qPrintable(name), a.width(), a.height(),
                        b.width(), b.height());
            same = false;
            continue;
        }
        // Both sizes are equal from here on, so a's bounds are valid for b too.
        long differing = 0;
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                if (ra[x] == rb[x])
                    continue;
                ++differing;
                // Channels are not summed: (10,20,30,255) against (12,20,25,255) gives 2, 0, 5 and
                // 0, so largest becomes at least 5.
                largest = std::max({largest, std::abs(qRed(ra[x]) - qRed(rb[x])),
                                    std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                    std::abs(qBlue(ra[x]) - qBlue(rb[x])),
                                    std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
            }
        }
        std::printf("%-32s %10ld %8d\n", qPrintable(name), differing, largest);
        same = same && differing == 0;
    }
    return same ? 0 : 1;
}
