// The status-line hint that tells how many items are checked (or selected) and their size.
#pragma once

#include <cstdint>

#include <wx/string.h>

namespace status_hint {

/// "Select 1 file", "Select 3 files" and, when `bytes` is above 0, ", total " and the
/// size text; the empty text for no item.
wxString Text(int count, std::uint64_t bytes);

}  // namespace status_hint
