// Reading the property lists of the device library and of the options file: typed values
// that read as empty or 0 when missing or of another type, the walk over an array, and an
// owner that frees a tree.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <plist/plist.h>
#include <wx/string.h>

/// Frees a property-list tree (for PlistTree).
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

/// Owns one property-list tree and frees it when it goes.
using PlistTree = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

/// Typed reads of property-list nodes. A null node, a node of another type and a missing
/// key read as nothing (empty, 0, none).
class PlistReader {
public:
    /// The value under `key` when `dict` is a dictionary holding it, else null.
    static plist_t Item(plist_t dict, const char* key);

    /// The text of a string node. Bytes that are not UTF-8 show as U+FFFD, so that such
    /// texts can still be told apart; empty for anything but a string.
    static wxString Text(plist_t node);
    /// The text under `key` of `dict`, as Text(node).
    static wxString Text(plist_t dict, const char* key);
    /// The bytes of a string node as they are; none for anything but a string.
    static std::optional<std::string> Bytes(plist_t node);

    /// The value of an unsigned-integer node; none for anything else.
    static std::optional<uint64_t> GetUint(plist_t node);
    /// The unsigned integer under `key` of `dict`; 0 when missing or of another type.
    static uint64_t Uint(plist_t dict, const char* key);
    /// The value of a boolean node; none for anything else.
    static std::optional<bool> GetBool(plist_t node);

    /// The entries of an array node, in order; none for anything but an array.
    static std::vector<plist_t> ArrayEntries(plist_t array);
    /// The dictionaries among the entries of an array node, in order.
    static std::vector<plist_t> ArrayDicts(plist_t array);
    /// The dictionaries of `dict`'s "item" array: the items of a content list, a book
    /// catalog or a playlist.
    static std::vector<plist_t> ItemDicts(plist_t dict);
};
