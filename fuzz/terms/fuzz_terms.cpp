// Terms records from a JSON array of objects (text members only, in order)
// through transformTerms: one title per distinct container and document, each
// in the place it first took, holding the address given last.
#include "providers/Cart.h"

#include <QHash>
#include <QSet>

#include <boost/json.hpp>

#include <cstdlib>

using namespace corvane;
namespace json = boost::json;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
QString text(json::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    json::error_code ec;
    const json::value value =
        json::parse(std::string_view(reinterpret_cast<const char *>(data), size), ec);
    if (ec || !value.is_array())
        return 0;
    QList<Cart::TermsRecord> records;
    for (const json::value &element : value.get_array()) {
        if (!element.is_object())
            continue;
        Cart::TermsRecord record;
        for (const auto &member : element.get_object()) {
            if (member.value().is_string())
                record.append({text(member.key()), text(member.value().get_string())});
        }
        records.append(record);
    }

    const auto titles = Cart::transformTerms(records);

    // The same, the slow and obvious way.
    QList<QString> order;
    QHash<QString, QString> last;
    for (const auto &record : records) {
        QString name;
        for (const auto &[key, address] : record)
            if (key == QStringLiteral("name"))
                name = address;
        for (const auto &[key, address] : record) {
            if (key == QStringLiteral("name"))
                continue;
            const QString title = name + QStringLiteral(" requires ") + key;
            if (!last.contains(title))
                order.append(title);
            last.insert(title, address);
        }
    }
    check(titles.size() == order.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        check(titles[i].first == order[i]);
        check(titles[i].second == last.value(order[i]));
    }
    return 0;
}
