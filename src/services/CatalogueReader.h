#pragma once

#include <QString>

#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>

#include <string_view>
#include <vector>

namespace corvane {

// A catalogue document read into a JSON tree, except that the entries' "picture"
// texts stay where they are in the input: the tree holds an empty string in their
// place and `pictures[i]` views the text of the i-th member's picture (a null view
// when it had none, or when the text could not be taken in place). The pictures
// are most of a catalogue; copying them into the tree only to decode them once
// would double the memory the load touches.
struct CatalogueDocument
{
    boost::json::value root;
    std::vector<std::string_view> pictures;
};

// Reads `text` (UTF-8, kept alive by the caller while the views are used).
// `document.root` should already use `storage`: a value keeps its memory
// resource, so into any other the whole tree would be copied.
// Returns false with `error` set when the text is not JSON.
bool readCatalogueDocument(std::string_view text, boost::json::storage_ptr storage,
                           CatalogueDocument &document, QString *error);

} // namespace corvane
