// One entry object as the catalogue gives it. The first byte says whether its
// picture text is read inside the tree or beside it, as the document reader
// hands it over; an invalid entry must be refused with CatalogueError only.
#include "models/ContainerModel.h"
#include "utils/Limits.h"

#include <boost/json.hpp>

#include <cstdlib>

using namespace corvane;
namespace json = boost::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool pictureOutside = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    json::parse_options options;
    options.max_depth = limits::jsonDepth;
    json::error_code ec;
    json::value value = json::parse(text, ec, {}, options);
    if (ec || !value.is_object())
        return 0;
    json::object &entry = value.get_object();
    std::string picture;
    if (pictureOutside) {
        // The reader leaves an empty string in the tree and the text beside it.
        if (json::value *p = entry.if_contains("picture"); p && p->is_string()) {
            picture = std::string(p->get_string());
            *p = json::string();
        }
    }
    entry["name"] = "fuzzed";
    try {
        const ContainerModel model = pictureOutside && !picture.empty()
                                         ? ContainerModel::fromJson(entry, picture)
                                         : ContainerModel::fromJson(entry);
        if (model.name != QStringLiteral("fuzzed"))
            std::abort();
    } catch (const CatalogueError &) {
    }
    return 0;
}
