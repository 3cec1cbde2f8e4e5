/*
 * Parses a catalogue in one pass, building the tree on a value_stack while tracking depth and keys
 * to find the pictures. A top-level key opens a slot in `pictures`, a "picture" key one level down
 * marks the value that follows, and on_string fills the slot with a view and gives the tree an
 * empty string. readCatalogueDocument feeds the text in, then hands over tree and views together.
 */
#include "services/CatalogueReader.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

#include "utils/Limits.h"

#include <string>

namespace json = boost::json;

namespace corvane {

namespace {

// The ordinary tree-building handler, with the pictures of the entries (depth 2:
// root object -> entry object -> "picture") taken as views into the input.
struct Handler
{
    // basic_parser requires these four limits of its handler; here they are the containers' own
    // maximums.
    static constexpr std::size_t max_object_size = json::object::max_size();
    static constexpr std::size_t max_array_size = json::array::max_size();
    static constexpr std::size_t max_key_size = json::string::max_size();
    static constexpr std::size_t max_string_size = json::string::max_size();

    json::value_stack st;
    std::string_view input;
    std::vector<std::string_view> pictures;
    int depth = 0;
    bool rootObject = false;   // entries exist only under a top-level object
    std::size_t members = 0;   // keys seen at the top level
    bool pictureValue = false; // the next value at depth 2 belongs to "picture"
    bool inParts = false;      // the current string arrives in pieces
    std::string key;           // a depth-2 key arriving in pieces

    explicit Handler(json::storage_ptr sp) : st(std::move(sp)) {}

    bool within(std::string_view s) const
    {
        return s.data() >= input.data() && s.data() + s.size() <= input.data() + input.size();
    }
    // Called for each value, so that the mark set by a "picture" key lasts for one value only.
    void valueAtDepth2()
    {
        if (depth == 2)
            pictureValue = false;
    }

    bool on_document_begin(json::error_code &) { return true; }
    bool on_document_end(json::error_code &) { return true; }
    bool on_object_begin(json::error_code &)
    {
        // Called before the depth grows, since the object itself is the depth-2 value. With the
        // mark left set, in {"a":{"picture":{}},"b":["x"]} the x, also at depth 2, would be taken
        // for b's picture.
        valueAtDepth2();
        if (depth == 0)
            rootObject = true;
        ++depth;
        return true;
    }
    bool on_object_end(std::size_t n, json::error_code &)
    {
        --depth;
        st.push_object(n);
        return true;
    }
    bool on_array_begin(json::error_code &)
    {
        valueAtDepth2();
        ++depth;
        return true;
    }
    bool on_array_end(std::size_t n, json::error_code &)
    {
        --depth;
        st.push_array(n);
        return true;
    }
    bool on_key_part(json::string_view s, std::size_t, json::error_code &)
    {
        st.push_chars(s);
        if (depth == 2 && rootObject)
            key.append(s.data(), s.size());
        return true;
    }
    bool on_key(json::string_view s, std::size_t, json::error_code &)
    {
        st.push_key(s);
        if (depth == 1) {
            ++members;
            // Keeps one slot per key, with or without a picture: the third key makes the size 3
            // and its picture goes to index 2.
            pictures.resize(members);
        } else if (depth == 2 && rootObject) {
            // Joins the last piece to those from on_key_part, so a key that arrives as "pic" and
            // "ture" still matches.
            key.append(s.data(), s.size());
            pictureValue = key == "picture";
            if (pictureValue)
                pictures[members - 1] = {}; // a later "picture" replaces an earlier one
            key.clear();
        }
        return true;
    }
    bool on_string_part(json::string_view s, std::size_t, json::error_code &)
    {
        st.push_chars(s);
        inParts = true;
        return true;
    }
    bool on_string(json::string_view s, std::size_t, json::error_code &)
    {
        // A text with escapes is decoded in pieces or in the parser's own buffer, so it is no
        // single stretch of the input. It then goes into the tree, and its slot stays a null view.
        if (depth == 2 && pictureValue && !inParts && within(s)) {
            pictures[members - 1] = std::string_view(s.data(), s.size());
            // The empty string keeps the stack in step: push_object takes a value for every key it
            // counts.
            st.push_string({});
        } else {
            st.push_string(s);
        }
        inParts = false;
        valueAtDepth2();
        return true;
    }
    bool on_number_part(json::string_view, json::error_code &) { return true; }
    bool on_int64(std::int64_t i, json::string_view, json::error_code &)
    {
        st.push_int64(i);
        valueAtDepth2();
        return true;
    }
    bool on_uint64(std::uint64_t u, json::string_view, json::error_code &)
    {
        st.push_uint64(u);
        valueAtDepth2();
        return true;
    }
    bool on_double(double d, json::string_view, json::error_code &)
    {
        st.push_double(d);
        valueAtDepth2();
        return true;
    }
    bool on_bool(bool b, json::error_code &)
    {
        st.push_bool(b);
        valueAtDepth2();
        return true;
    }
    bool on_null(json::error_code &)
    {
        st.push_null();
        valueAtDepth2();
        return true;
    }
    bool on_comment_part(json::string_view, json::error_code &) { return true; }
    bool on_comment(json::string_view, json::error_code &) { return true; }
};

} // namespace

bool readCatalogueDocument(std::string_view text, json::storage_ptr storage,
                           CatalogueDocument &document, QString *error)
{
    json::parse_options options;
    options.max_depth = limits::jsonDepth;
    json::basic_parser<Handler> parser(options, storage);
    // Needed before parsing: against an empty input `within` fails, and the pictures would be
    // copied into the tree.
    parser.handler().input = text;
    // The constructor's storage serves the stack's scratch space; this one is where the finished
    // tree lives.
    parser.handler().st.reset(storage);
    json::error_code ec;
    // `false` says that no more text follows, so a document cut short is an error, not a pause.
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    // Parsing stops after the first whole value; in "{} x" the x is left over and makes the text
    // invalid.
    if (!ec && used < text.size())
        ec = json::error::extra_data;
    // `document` is written only past this point, so a failure leaves it as it was.
    if (ec) {
        *error = QString::fromStdString(ec.message());
        return false;
    }
    document.root = parser.handler().st.release();
    document.pictures = std::move(parser.handler().pictures);
    return true;
}

} // namespace corvane
