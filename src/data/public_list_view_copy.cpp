// The saved rows of the content list.
#include "data/public_list_view_copy.h"

void PublicListViewCopy::Append(const std::shared_ptr<const PublicListViewSource>& source,
                                plist_t item, std::uint32_t group, bool checked) {
    // Rows are saved fill by fill: comparing with the last source is enough.
    if (sources_.empty() || sources_.back() != source) sources_.push_back(source);
    items_.push_back({item, group, static_cast<std::uint32_t>(sources_.size() - 1), checked});
    ++generation_;
}

void PublicListViewCopy::Clear() {
    // swap, not clear(): a smaller copy should give the memory back
    Items().swap(items_);
    sources_.clear();
    ++generation_;
}
