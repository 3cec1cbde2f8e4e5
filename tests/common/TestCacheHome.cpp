// Linked into every test program: the process gets a cache folder of its own,
// removed when it ends. What the launcher keeps there between runs (the last
// catalogue read) is then never found by another test, nor left in the home
// folder of whoever runs the suite. Programs the test starts inherit it.
#include <QDir>
#include <QTemporaryDir>

namespace {

struct OwnCacheHome
{
    OwnCacheHome()
    {
        if (dir.isValid())
            qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.path()));
    }
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/corvane-test-cache-XXXXXX")};
};

const OwnCacheHome ownCacheHome;

} // namespace
