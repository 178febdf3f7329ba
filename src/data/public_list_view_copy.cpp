// The saved rows of the content list.
#include "data/public_list_view_copy.h"

PublicListViewCopyItem::~PublicListViewCopyItem() = default;

void PublicListViewCopy::Append(std::unique_ptr<PublicListViewCopyItem> item) {
    if (item) items_.push_back(std::move(item));
}

void PublicListViewCopy::Append(PublicListViewCopyItem* item) {
    Append(std::unique_ptr<PublicListViewCopyItem>(item));
}

void PublicListViewCopy::Clear() {
    items_.clear();
}
