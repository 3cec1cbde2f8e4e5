/*
 * Turns a catalogue entry, already parsed as JSON, into a ContainerModel, and derives display
 * texts such as the size label from it. The fromJson and From functions fetch members through
 * small helpers that throw CatalogueError on a wrong type, which refuses the whole entry. An
 * optional StringPool is handed down through them so that repeated texts and lists share storage.
 * Pictures take two steps: reading an entry undoes the Base64, and inflatePicture later undoes the
 * gzip within a size limit.
 */
#include "models/ContainerModel.h"

#include "utils/Base64.h"
#include "utils/Gzip.h"

#include <QDateTime>

#include <boost/json.hpp>

#include <cmath>

namespace json = boost::json;

namespace corvane {

namespace {

constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024; // inflating beyond this is a gzip bomb
// The LL suffix makes the product 64-bit from its first step; the result is 86,400,000.
constexpr qint64 kMillisPerDay = 24LL * 60 * 60 * 1000;
constexpr int kNewReleaseDays = 90;

// Being noreturn, it lets callers use a value right after the check that would have called this. A
// message reads: "size" must be an integer.
[[noreturn]] void invalid(const char *key, const char *expected)
{
    throw CatalogueError(QStringLiteral("\"%1\" must be %2")
                             .arg(QLatin1StringView(key), QLatin1StringView(expected)));
}

QString text(const json::string &s, StringPool *pool)
{
    // Without a pool each call makes a string of its own; the content is the same either way.
    if (pool)
        return pool->text(std::string_view(s.data(), s.size()));
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString text(const json::string &s)
{
    return text(s, nullptr);
}

// Returns null only for an absent key. A key holding JSON null gives a valid pointer, which lets
// callers treat the two cases differently. The pointer leads into the object, so it must not
// outlive it.
const json::value *member(const json::object &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &it->value();
}

QString requiredString(const json::object &object, const char *key, StringPool *pool = nullptr)
{
    const json::value *v = member(object, key);
    if (!v || !v->is_string())
        invalid(key, "a string");
    return text(v->get_string(), pool);
}

// Absent and null both count as absent.
std::optional<QString> optionalString(const json::object &object, const char *key,
                                      StringPool *pool = nullptr)
{
    const json::value *v = member(object, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        invalid(key, "a string or null");
    return text(v->get_string(), pool);
}

// Checks the type and stores nothing; a caller that wants the value reads it separately.
void checkOptionalBool(const json::object &object, const char *key)
{
    const json::value *v = member(object, key);
    if (v && !v->is_null() && !v->is_bool())
        invalid(key, "a boolean or null");
}

QStringList stringArray(const json::value &value, const char *key, StringPool *pool = nullptr)
{
    // JSON null is refused here as well, while an empty array is accepted and gives an empty list.
    if (!value.is_array())
        invalid(key, "an array of strings");
    const json::array &array = value.get_array();
    QStringList list;
    list.reserve(qsizetype(array.size()));
    for (const json::value &element : array) {
        // Every element ends up in a text list, so a non-string cannot be held.
        if (!element.is_string())
            invalid(key, "an array of strings");
        list.append(text(element.get_string(), pool));
    }
    // The elements are pooled one by one above; this also lets equal lists share one copy.
    return pool ? pool->list(list) : list;
}

QStringList requiredStringArray(const json::object &object, const char *key,
                                StringPool *pool = nullptr)
{
    const json::value *v = member(object, key);
    if (!v)
        invalid(key, "an array of strings");
    return stringArray(*v, key, pool);
}

// ISO 8601 date or date-time; no zone designator means local time.
QDateTime parseCreatedAt(const QString &value)
{
    QDateTime when = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!when.isValid()) {
        // A space instead of "T" between date and time is common in hand-written documents.
        QString withT = value;
        // Index 10 is the place right after a ten-character date: "2024-05-01 10:00" becomes
        // "2024-05-01T10:00". The length test keeps the access within the text.
        if (withT.size() > 10 && withT.at(10) == QLatin1Char(' '))
            withT[10] = QLatin1Char('T');
        when = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    if (!when.isValid()) {
        // As a last resort the text is read as a date alone, meaning the start of that day in
        // local time. If this fails too, the result stays invalid and the caller has to check it.
        const QDate date = QDate::fromString(value, Qt::ISODate);
        if (date.isValid())
            when = date.startOfDay();
    }
    return when;
}

} // namespace

QString StringPool::text(std::string_view utf8)
{
    // Wraps the caller's bytes without copying them, so a lookup that finds its text allocates no
    // key.
    const QByteArray key = QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size()));
    if (const auto it = m_texts.constFind(key); it != m_texts.cend())
        return *it;
    QString value = QString::fromUtf8(key);
    // The stored key must be a deep copy, because the caller's bytes may be gone by the next
    // lookup.
    m_texts.insert(QByteArray(utf8.data(), qsizetype(utf8.size())), value);
    return value;
}

QStringList StringPool::list(const QStringList &list)
{
    if (list.isEmpty())
        return {};
    // Inserting a list that is already held gives back the held one, so equal lists end up sharing
    // the same data.
    return *m_lists.insert(list);
}

QByteArray decodePicture(const QByteArray &pictureText)
{
    if (pictureText.isEmpty())
        return {};
    const auto decoded =
        fromBase64(std::string_view(pictureText.constData(), std::size_t(pictureText.size())));
    // Text that cannot be decoded gives an empty result, the same as no picture; nothing is
    // thrown.
    if (!decoded)
        return {};
    return inflatePicture(*decoded);
}

QByteArray inflatePicture(const QByteArray &pictureGzip)
{
    if (pictureGzip.isEmpty())
        return {};
    // A failed inflation also comes back as an empty array, so callers test for emptiness only.
    return gunzip(pictureGzip, kMaxPictureBytes).value_or(QByteArray());
}

CatalogueError::CatalogueError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

CategoryData CategoryData::FromManual(const QString &name, const QString &iconName)
{
    // The subsection is left empty, which CategoryItem::FromData takes to mean a section without a
    // child node.
    return {name, IconMap::FromString(iconName), QString(),
            IconMap::FromString(u"question_answer")};
}

CategoryData CategoryData::FromDynamic(const json::object &section, StringPool *pool)
{
    CategoryData data;
    data.name = requiredString(section, "name", pool);
    data.icon = IconMap::FromString(requiredString(section, "icon"));
    const json::value *sub = member(section, "subsection");
    if (sub) {
        // Unlike the optional texts, a subsection given as null is refused; it has to be left out
        // instead.
        if (!sub->is_string())
            invalid("subsection", "a string");
        data.subsection = text(sub->get_string(), pool);
        // The second icon is required only when there is a subsection to carry it.
        data.subicon = IconMap::FromString(requiredString(section, "subicon"));
    } else {
        data.subicon = IconMap::FromString(u"question_answer");
    }
    return data;
}

ContainerModelArchSpecific ContainerModelArchSpecific::fromJson(const json::object &record,
                                                                StringPool *pool)
{
    ContainerModelArchSpecific r;
    checkOptionalBool(record, "public");
    // When the member is absent or null, isPublic keeps its default.
    if (const json::value *v = member(record, "public"); v && v->is_bool())
        r.isPublic = v->get_bool();
    const json::value *size = member(record, "size");
    // The JSON parser stores a number written with a fraction or exponent as a double, so 5.0 is
    // refused while 5 passes.
    if (!size || !size->is_int64()) {
        // A uint64 beyond int64 has no room in a 64-bit size either.
        invalid("size", "an integer");
    }
    r.size = size->get_int64();
    r.versions = requiredStringArray(record, "versions", pool);
    const json::value *terms = member(record, "additionalterms");
    if (!terms || !terms->is_object())
        invalid("additionalterms", "an object");
    for (const auto &term : terms->get_object()) {
        if (!term.value().is_string())
            invalid("additionalterms", "an object of strings");
        // Terms are appended in the order of the JSON object. Their values go through the pool,
        // their keys do not.
        r.additionalTerms.append(
            {QString::fromUtf8(term.key().data(), qsizetype(term.key().size())),
             text(term.value().get_string(), pool)});
    }
    r.sources = optionalString(record, "sources", pool);
    return r;
}

ContainerModel ContainerModel::fromJson(const json::object &entry)
{
    // A view with null data tells the other overload to take the picture text from the entry
    // itself.
    return fromJson(entry, std::string_view());
}

ContainerModel ContainerModel::fromJson(const json::object &entry, std::string_view pictureOutside,
                                        StringPool *pool,
                                        const std::shared_ptr<PictureSpool> &spool)
{
    ContainerModel c;
    c.name = requiredString(entry, "name");
    // These two members are checked for type but not stored in the model.
    checkOptionalBool(entry, "isRunning");
    checkOptionalBool(entry, "doesExist");
    c.arch = requiredStringArray(entry, "arch", pool);
    c.summary = optionalString(entry, "summary", pool);
    c.description = optionalString(entry, "description", pool);
    c.video = optionalString(entry, "video", pool);

    // The picture text is only read here and decoded below; it is not kept as text.
    std::string_view pictureText;
    if (const json::value *v = member(entry, "picture"); v && !v->is_null()) {
        if (!v->is_string())
            invalid("picture", "a string or null");
        // The outside text replaces the member's value, yet the member must still be present as a
        // string, or no picture is read. This is a view, so its source has to stay alive until the
        // Base64 is decoded below.
        pictureText = pictureOutside.data() ? pictureOutside : std::string_view(v->get_string());
    }

    // The dot is part of the key. The lookup is for one member with this exact name, not for an
    // object nested in another.
    c.mandatoryDependencies = requiredStringArray(entry, "dependencies.mandatory", pool);
    c.recommendedDependencies = requiredStringArray(entry, "dependencies.recommended", pool);
    c.categories = requiredStringArray(entry, "categories", pool);
    c.conflicts = requiredStringArray(entry, "conflicts", pool);
    c.license = optionalString(entry, "license", pool);
    c.capabilities = requiredStringArray(entry, "capabilities", pool);
    c.versions = requiredStringArray(entry, "versions", pool);

    if (const json::value *sections = member(entry, "section")) {
        if (!sections->is_array())
            invalid("section", "an array of objects");
        for (const json::value &element : sections->get_array()) {
            if (!element.is_object())
                invalid("section", "an array of objects");
            c.section.append(CategoryData::FromDynamic(element.get_object(), pool));
        }
    } else {
        // Only a missing "section" leads to Misc; an empty array leaves the entry without that
        // section.
        c.section.append(CategoryData::FromManual(QStringLiteral("Misc"),
                                                  QStringLiteral("miscellaneous_services")));
    }

    if (const json::value *records = member(entry, "arch.specific")) {
        if (!records->is_object())
            invalid("arch.specific", "an object");
        c.archSpecific.reserve(qsizetype(records->get_object().size()));
        for (const auto &record : records->get_object()) {
            if (!record.value().is_object())
                invalid("arch.specific", "an object of objects");
            c.archSpecific.append(
                {pool ? pool->text(std::string_view(record.key().data(), record.key().size()))
                      : QString::fromUtf8(record.key().data(), qsizetype(record.key().size())),
                 ContainerModelArchSpecific::fromJson(record.value().get_object(), pool)});
        }
    }

    // This has to follow the reading of categories and section, because a recent entry is appended
    // to both.
    if (const json::value *created = member(entry, "created_at")) {
        if (!created->is_string())
            invalid("created_at", "an ISO 8601 date");
        const QDateTime when = parseCreatedAt(text(created->get_string()));
        if (!when.isValid())
            invalid("created_at", "an ISO 8601 date");
        // Whole days, truncated toward zero; a future date gives negative days and counts.
        // Instants compared as milliseconds since the epoch: only a date without a zone
        // needs the local time zone, and "now" needs none.
        const qint64 days =
            (QDateTime::currentMSecsSinceEpoch() - when.toMSecsSinceEpoch()) / kMillisPerDay;
        // An age of 89 days and 23 hours truncates to 89 and still counts as new; exactly 90 days
        // does not.
        if (days < kNewReleaseDays) {
            c.isNewRelease = true;
            c.categories.append(QStringLiteral("new releases"));
            // Appending gave this list contents of its own, so it is pooled again to share with
            // other new entries that have the same categories.
            if (pool)
                c.categories = pool->list(c.categories);
            // The side bar's tree gives a section of exactly this name priority 2, so the spelling
            // has to match CategoryItem::_setPriority.
            c.section.append(CategoryData::FromManual(QStringLiteral("New Releases"),
                                                      QStringLiteral("new_releases")));
        }
    }

    // Kept as gzip; inflated into the image file when shown. A text that is not
    // Base64 leaves no picture, as it would not decode when shown either.
    if (!pictureText.empty())
        c.storedPicture = StoredPicture(fromBase64(pictureText).value_or(QByteArray()), spool);

    // The text searched for is two backslashes followed by n, which becomes one line break.
    if (c.description && c.description->contains(QStringLiteral("\\\\n")))
        c.description->replace(QStringLiteral("\\\\n"), QStringLiteral("\n"));

    // The key may be missing, but when present it must be an array of strings; null is refused.
    if (const json::value *superseded = member(entry, "supersededby"))
        c.supersededBy = stringArray(*superseded, "supersededby", pool);
    return c;
}

const ContainerModelArchSpecific *ContainerModel::getArchSpecific(const QString &architecture) const
{
    for (const auto &[name, record] : archSpecific) {
        if (name == architecture)
            return &record;
    }
    // Null means there is no record for that architecture. Otherwise the pointer leads into
    // archSpecific and is good only while that list is unchanged.
    return nullptr;
}

QString ContainerModel::sizeForArch(const QStringList &architectures) const
{
    bool any = false;
    qint64 smallest = 0;
    qint64 largest = 0;
    for (const auto &[name, record] : archSpecific) {
        if (!architectures.contains(name))
            continue;
        // The first match sets both bounds. Starting from the initial zero would make the smallest
        // size come out as 0.
        smallest = any ? std::min(smallest, record.size) : record.size;
        largest = any ? std::max(largest, record.size) : record.size;
        any = true;
    }
    if (!any)
        return {};
    // std::round rounds halves away from zero.
    const auto mib = [](qint64 bytes) {
        return qint64(std::round(double(bytes) / (1024.0 * 1024.0)));
    };
    const qint64 low = mib(smallest);
    const qint64 high = mib(largest);
    // Compared after rounding, so sizes of 1.5 and 2.3 times 1,048,576 bytes both become 2 and
    // show as "2 MB", not as a range.
    if (low == high)
        return QString::number(low) + QStringLiteral(" MB");
    return QString::number(low) + QStringLiteral(" - ") + QString::number(high) +
           QStringLiteral(" MB");
}

QString ContainerModel::dynamicDescription(const std::optional<QString> &address) const
{
    // Works on a copy, so the stored description keeps its placeholder and can be filled in again
    // with another address. Without an address the placeholder stays in the result.
    QString result = description.value_or(QString());
    if (address)
        result.replace(QStringLiteral("<ip>"), *address);
    return result;
}

} // namespace corvane
