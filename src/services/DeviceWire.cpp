/*
 * Converts between Qt text, Boost.JSON values and payload bytes. Incoming text goes through one
 * parser that reports failure as an empty optional, and is then checked for the expected outer
 * form; outgoing JSON is serialized to text, and text is turned into bytes separately.
 */
#include "services/DeviceWire.h"

#include "utils/Limits.h"

#include <boost/json.hpp>

#include <QVariantList>
#include <QVariantMap>

namespace corvane::wire {

namespace json = boost::json;

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    // Only a starting size: units above 0xFF take two bytes, so the array may still grow.
    bytes.reserve(text.size());
    for (const QChar unit : text) {
        const char16_t u = unit.unicode();
        if (u <= 0xFF) {
            bytes.append(char(u));
        } else {
            // U+20AC becomes AC 20, while U+00E9 takes the branch above and stays the single byte
            // E9.
            bytes.append(char(u & 0xFF));
            bytes.append(char(u >> 8));
        }
    }
    return bytes;
}

QString compact(const json::value &value)
{
    const std::string text = json::serialize(value);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

json::string jsonText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return json::string(json::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString fromJson(const json::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {
std::optional<json::value> parse(const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    json::error_code ec;
    json::parse_options options;
    // Nesting beyond this depth is a parse error, which also bounds the recursion of toVariant on
    // parsed values.
    options.max_depth = limits::jsonDepth;
    json::value value =
        json::parse(json::string_view(utf8.constData(), std::size_t(utf8.size())), ec, {}, options);
    if (ec)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<QStringList> textArray(const QString &message)
{
    const auto value = parse(message);
    if (!value || !value->is_array())
        return std::nullopt;
    QStringList texts;
    for (const json::value &element : value->get_array()) {
        // One element that is not a string rejects the whole array; an empty array is valid and
        // gives an empty list, not nullopt.
        if (!element.is_string())
            return std::nullopt;
        texts.append(fromJson(element.get_string()));
    }
    return texts;
}

std::optional<json::object> object(const QString &message)
{
    auto value = parse(message);
    if (!value || !value->is_object())
        return std::nullopt;
    return std::move(value->get_object());
}

QVariant toVariant(const json::value &value)
{
    switch (value.kind()) {
    case json::kind::null:
        return QVariant();
    case json::kind::bool_:
        return value.get_bool();
    case json::kind::int64:
        return qint64(value.get_int64());
    // The parser picks this kind only for integers above the qint64 range, so it must stay
    // unsigned.
    case json::kind::uint64:
        return quint64(value.get_uint64());
    case json::kind::double_:
        return value.get_double();
    case json::kind::string:
        return fromJson(value.get_string());
    case json::kind::array: {
        QVariantList list;
        for (const json::value &element : value.get_array())
            list.append(toVariant(element));
        return list;
    }
    case json::kind::object: {
        // QVariantMap sorts by key, so the member order of the JSON object is lost here.
        QVariantMap map;
        for (const auto &member : value.get_object())
            map.insert(QString::fromUtf8(member.key().data(), qsizetype(member.key().size())),
                       toVariant(member.value()));
        return map;
    }
    }
    return QVariant();
}

} // namespace corvane::wire
