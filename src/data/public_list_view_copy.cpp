// The saved rows of the content list.
#include "data/public_list_view_copy.h"

PublicListViewCopyItem::~PublicListViewCopyItem() = default;

void PublicListViewCopy::Append(std::unique_ptr<PublicListViewCopyItem> item) {
    if (!item) return;
    items_.push_back(std::move(item));
    ++generation_;
}

void PublicListViewCopy::Append(PublicListViewCopyItem* item) {
    Append(std::unique_ptr<PublicListViewCopyItem>(item));
}

void PublicListViewCopy::Clear() {
    items_.clear();
    ++generation_;
}
