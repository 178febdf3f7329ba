// The saved rows of the content list, which search and filter refill the list from. A saved
// row refers to the item it shows and keeps its own check state, so saving costs no texts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <plist/plist.h>

#include "data/public_list_view_source.h"

/// One saved content-list row: the item it shows (its texts, icon and record are made from
/// it and its source) and its own check state.
struct PublicListViewCopyItem {
    /// The item's dictionary in the selected device's list; valid until the next detection,
    /// which clears the copy first.
    plist_t item = nullptr;
    /// Its book catalog or playlist among its source's group names.
    std::uint32_t group = 0;
    /// The fill it came from, an index into the copy's sources.
    std::uint32_t source = 0;
    /// Column 0, the check box, when the row was saved.
    bool checked = false;
};

/// Owns its items and keeps their sources: clearing releases both. GUI thread only.
class PublicListViewCopy {
public:
    using Items = std::vector<PublicListViewCopyItem>;

    /// Appends a saved row of `source` at the end; `source` is kept while the row is saved.
    void Append(const std::shared_ptr<const PublicListViewSource>& source, plist_t item,
                std::uint32_t group, bool checked);
    /// Makes room for `count` rows in all.
    void Reserve(size_t count) { items_.reserve(count); }
    /// Deletes every saved row and lets go of their sources.
    void Clear();

    size_t GetCount() const { return items_.size(); }
    /// Changes whenever rows are appended or cleared, so that what is made from the rows
    /// (search keys) knows when to be made again.
    std::uint64_t Generation() const { return generation_; }
    bool IsEmpty() const { return items_.empty(); }
    /// The row at `index` (0 <= index < GetCount()).
    const PublicListViewCopyItem& Item(size_t index) const { return items_[index]; }
    /// The source of a saved row.
    const std::shared_ptr<const PublicListViewSource>& SourceOf(
        const PublicListViewCopyItem& item) const {
        return sources_[item.source];
    }

    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }

private:
    Items items_;
    std::vector<std::shared_ptr<const PublicListViewSource>> sources_;
    std::uint64_t generation_ = 0;
};
