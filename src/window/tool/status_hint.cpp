// The status-line hint text.
#include "window/tool/status_hint.h"

#include "util/rk_string_helper.h"

namespace status_hint {

wxString Text(int count, std::uint64_t bytes) {
    // A negative count is treated like zero, and the size is then ignored even when bytes is above
    // 0.
    if (count <= 0) return wxString();
    wxString text = wxString::Format(count == 1 ? "Select %d file" : "Select %d files", count);
    if (bytes > 0) text << ", total " << RkStringHelper::GetCapacityFromBytes(bytes);
    return text;
}

}  // namespace status_hint
