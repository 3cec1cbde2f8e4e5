// Saves one catalogue document into the launcher's cache again and again, as a
// launcher does after each download; two of these at once are two launchers.
// Usage: catalogue_cache_writer CACHE_FILE ADDRESS DOCUMENT_FILE TIMES
// Prints "ready" and waits for a line on stdin before it starts, so that the
// test can start both before either writes.
#include "services/CatalogueCache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    QFile documentFile(args[3]);
    if (!documentFile.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray document = documentFile.readAll();
    const corvane::CatalogueCache cache(args[1]);
    std::puts("ready");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    const int times = args[4].toInt();
    for (int i = 0; i < times; ++i) {
        if (!cache.save(args[2], QDateTime::currentDateTimeUtc(),
                        std::string_view(document.constData(), std::size_t(document.size()))))
            return 1;
    }
    return 0;
}
