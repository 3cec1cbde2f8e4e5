/*
 * Resolves icon names to a codepoint and a font style by binary search in a constant table, and
 * loads the fonts that draw them. Registration can run on a thread of its own, which fills a
 * shared array of family names. fontFamily() waits for that thread before it reads the array, and
 * this wait is what orders the writes before the read. With nothing started, the wait returns at
 * once.
 */
#include "utils/IconMap.h"

#include "utils/Assets.h"

#include <QFontDatabase>
#include <QLatin1StringView>
#include <QStringList>

#include <algorithm>
#include <array>
#include <future>
#include <iterator>

namespace corvane {

namespace {

struct IconEntry
{
    const char *name;
    char32_t codepoint;
    IconStyle style;
};

// Sorted by name (byte order); generated from the fonts' own codepoint lists.
constexpr IconEntry kIcons[] = {
#include "utils/IconMapTable.inc"
};

// Checked at compile time because the binary search in find() depends on it. The strict comparison
// rejects equal neighbours as well.
constexpr bool sortedByName()
{
    for (std::size_t i = 1; i < std::size(kIcons); ++i) {
        if (!(std::string_view(kIcons[i - 1].name) < std::string_view(kIcons[i].name)))
            return false;
    }
    return true;
}
static_assert(sortedByName(), "IconMapTable.inc must be sorted and free of repeats");

const IconEntry *find(QStringView name)
{
    const auto *end = std::end(kIcons);
    const auto *it = std::lower_bound(
        std::begin(kIcons), end, name, [](const IconEntry &entry, QStringView key) {
            // A positive result means the entry sorts before the key, which is the "less than"
            // that lower_bound needs.
            return QStringView(key).compare(QLatin1StringView(entry.name)) > 0;
        });
    if (it != end && name.compare(QLatin1StringView(it->name)) == 0)
        return it;
    return nullptr;
}

struct FontFile
{
    IconStyle style;
    const char *file;
    const char *family; // the family the file declares
};

// Must stay in the order of IconStyle: fontFamily() uses the style's value as the index.
constexpr std::array<FontFile, 4> kFonts{{
    {IconStyle::Regular, "assets/fonts/MaterialIcons-Regular.ttf", "Corvane Material Icons"},
    {IconStyle::Outlined, "assets/fonts/MaterialIconsOutlined-Regular.ttf",
     "Corvane Material Icons Outlined"},
    {IconStyle::Rounded, "assets/fonts/MaterialIconsRound-Regular.ttf",
     "Corvane Material Icons Round"},
    {IconStyle::Sharp, "assets/fonts/MaterialIconsSharp-Regular.ttf",
     "Corvane Material Icons Sharp"},
}};

std::array<QString, 4> &registeredFamilies()
{
    static std::array<QString, 4> families;
    return families;
}

std::shared_future<bool> &pendingRegistration()
{
    // Holding the last reference to a std::async result, it blocks on destruction until the thread
    // has finished.
    static std::shared_future<bool> pending;
    return pending;
}

} // namespace

QString IconGlyph::fontFamily() const
{
    // A text drawn with the family before its font is in the database would
    // stay in a fallback font.
    waitForIconFonts();
    const auto index = std::size_t(style);
    const QString &registered = registeredFamilies()[index];
    // An empty slot means the font was not registered or failed to load.
    return registered.isEmpty() ? QString::fromLatin1(kFonts[index].family) : registered;
}

IconGlyph IconMap::FromString(QStringView name)
{
    const IconEntry *entry = find(name);
    if (!entry)
        entry = find(u"question_answer_outlined");
    return entry ? IconGlyph{entry->codepoint, entry->style} : IconGlyph{};
}

bool IconMap::contains(QStringView name)
{
    return find(name) != nullptr;
}

int IconMap::size()
{
    return int(std::size(kIcons));
}

bool registerIconFonts()
{
    bool allLoaded = true;
    for (const FontFile &font : kFonts) {
        const int id =
            QFontDatabase::addApplicationFont(Assets::path(QString::fromLatin1(font.file)));
        const QStringList families =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        // A failed font leaves its slot empty, and the remaining fonts are still tried.
        if (families.isEmpty()) {
            allLoaded = false;
            continue;
        }
        registeredFamilies()[std::size_t(font.style)] = families.constFirst();
    }
    return allLoaded;
}

void startRegisteringIconFonts()
{
    // The font database is thread-safe; its first use also reads the system's
    // font configuration, which is most of the cost.
    pendingRegistration() = std::async(std::launch::async, registerIconFonts).share();
}

bool waitForIconFonts()
{
    const std::shared_future<bool> &pending = pendingRegistration();
    // get() on a shared future may be repeated, so later callers receive the same result.
    return !pending.valid() || pending.get();
}

} // namespace corvane
