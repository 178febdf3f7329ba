// Typed property-list reads. The library checks no encoding, so texts are validated here.
#include "util/plist_reader.h"

#include <cstdlib>

#include <glib.h>

// The node returned still belongs to `dict`, so it must not be freed and is gone once the tree is.
// A null result can go straight into the other readers, which test for null first.
plist_t PlistReader::Item(plist_t dict, const char* key) {
    if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) return nullptr;
    return plist_dict_get_item(dict, key);
}

wxString PlistReader::Text(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return wxString();
    uint64_t length = 0;
    const char* bytes = plist_get_string_ptr(node, &length);
    if (bytes == nullptr || length == 0) return wxString();
    // The unchecked conversion needs valid UTF-8, so validation comes first. An embedded NUL fails
    // it too and takes the repair path.
    if (g_utf8_validate_len(bytes, length, nullptr))
        return wxString::FromUTF8Unchecked(bytes, static_cast<size_t>(length));
    // Each bad byte is replaced on its own: 61 FF 62 becomes "a", U+FFFD, "b". The result is a new
    // GLib string, freed below once copied.
    gchar* valid = g_utf8_make_valid(bytes, static_cast<gssize>(length));
    wxString text = wxString::FromUTF8Unchecked(valid);
    g_free(valid);
    return text;
}

wxString PlistReader::Text(plist_t dict, const char* key) {
    return Text(Item(dict, key));
}

std::optional<std::string> PlistReader::Bytes(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    uint64_t length = 0;
    const char* bytes = plist_get_string_ptr(node, &length);
    // A string node without bytes gives an empty string, so none means only a null node or another
    // type.
    return bytes ? std::string(bytes, static_cast<size_t>(length)) : std::string();
}

std::optional<uint64_t> PlistReader::GetUint(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_UINT) return std::nullopt;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return value;
}

uint64_t PlistReader::Uint(plist_t dict, const char* key) {
    // A stored 0 and a missing key look alike here; GetUint on the Item tells them apart.
    return GetUint(Item(dict, key)).value_or(0);
}

std::optional<bool> PlistReader::GetBool(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_BOOLEAN) return std::nullopt;
    uint8_t value = 0;
    plist_get_bool_val(node, &value);
    return value != 0;
}

std::vector<plist_t> PlistReader::ArrayEntries(plist_t array) {
    std::vector<plist_t> entries;
    if (array == nullptr || plist_get_node_type(array) != PLIST_ARRAY) return entries;
    entries.reserve(plist_array_get_size(array));
    // plist_array_get_item walks the children from the first: indexing would be quadratic.
    plist_array_iter iter = nullptr;
    plist_array_new_iter(array, &iter);
    for (plist_t entry = nullptr;;) {
        plist_array_next_item(array, iter, &entry);
        // The iterator signals the end with a null entry.
        if (entry == nullptr) break;
        entries.push_back(entry);
    }
    std::free(iter);
    return entries;
}

std::vector<plist_t> PlistReader::ArrayDicts(plist_t array) {
    std::vector<plist_t> dicts = ArrayEntries(array);
    // Positions shift: dictionary, string, dictionary leaves two entries, the second from array
    // index 2.
    std::erase_if(dicts, [](plist_t entry) { return plist_get_node_type(entry) != PLIST_DICT; });
    return dicts;
}

std::vector<plist_t> PlistReader::ItemDicts(plist_t dict) {
    return ArrayDicts(Item(dict, "item"));
}
