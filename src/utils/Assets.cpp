/*
 * Turns asset names into file paths. path() asks root() each time, and root() prefers the
 * directory stored by setRoot() to a search beside the executable.
 */
#include "utils/Assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace {
QString &overrideRoot()
{
    static QString dir;
    return dir;
}
} // namespace

QString Assets::root()
{
    // Empty means no override, so setRoot() with an empty text brings the search back.
    if (!overrideRoot().isEmpty())
        return overrideRoot();
    const QString exeDir = QCoreApplication::applicationDirPath();
    for (const QString &candidate :
         {exeDir + QStringLiteral("/assets"),
          exeDir + QStringLiteral("/../share/corvane-launcher/assets")}) {
        if (QFileInfo(candidate).isDir())
            return QDir(candidate).canonicalPath();
    }
    return exeDir + QStringLiteral("/assets");
}

void Assets::setRoot(const QString &dir)
{
    // Absolute, as the screens make file URLs of it.
    overrideRoot() = dir.isEmpty() ? dir : QDir(dir).absolutePath();
}

QString Assets::path(const QString &assetPath)
{
    QString relative = assetPath;
    // "assets/" is seven characters, so "assets/logo.png" and "logo.png" give the same path.
    if (relative.startsWith(QStringLiteral("assets/")))
        relative.remove(0, 7);
    return root() + QLatin1Char('/') + relative;
}

} // namespace corvane
