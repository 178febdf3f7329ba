// How deeply a property-list file nests, found without parsing it: libplist parses and
// frees a tree recursively, so a file nested far deeper than any real list would
// overflow the stack of whoever reads it.
#pragma once

#include <string_view>

namespace hv_sim {

/// Levels of nesting a list file may have: a few dozen, far beyond any real list.
constexpr unsigned kMaxPlistLevels = 32;

/// True when the XML or binary property list in `data` nests at most `max_levels` levels
/// (an XML element, the <plist> one included, or a binary object is one level each). False
/// when it nests deeper, and when its nesting cannot be told: markup that is not closed or
/// not well nested, or binary references that lead outside the file. Needs no stack.
bool PlistNestingWithin(std::string_view data, unsigned max_levels = kMaxPlistLevels);

}  // namespace hv_sim
