// The saved rows of the content list, which search and filter refill the list from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

/// One saved content-list row: its eight cells and the fields of its row record.
class PublicListViewCopyItem {
public:
    PublicListViewCopyItem() = default;
    virtual ~PublicListViewCopyItem();

    bool checked = false;    ///< column 0, the check box
    wxBitmap icon;           ///< column 1, the type icon (shares the image data)
    wxString title;          ///< column 2
    wxString time;           ///< column 3
    wxString size_text;      ///< column 4
    wxString genre;          ///< column 5
    wxString artist;         ///< column 6
    wxString album;          ///< column 7
    int catalog_type = 0;    ///< CatalogType, from the row record
    std::uint64_t size = 0;  ///< bytes, from the row record
    wxString path;           ///< path on the device, from the row record
    wxString group_name;     ///< book catalog or playlist, else empty
};

/// Owns its items: removing or clearing deletes them. GUI thread only.
class PublicListViewCopy {
public:
    using Items = std::vector<std::unique_ptr<PublicListViewCopyItem>>;

    /// Appends `item` at the end and takes ownership of it.
    void Append(std::unique_ptr<PublicListViewCopyItem> item);
    /// Appends `item` at the end and takes ownership of it (null is ignored).
    void Append(PublicListViewCopyItem* item);
    /// Deletes every saved row.
    void Clear();

    size_t GetCount() const { return items_.size(); }
    /// Changes whenever rows are appended or cleared, so that what is made from the rows
    /// (search keys) knows when to be made again.
    std::uint64_t Generation() const { return generation_; }
    bool IsEmpty() const { return items_.empty(); }
    /// The row at `index` (0 <= index < GetCount()).
    PublicListViewCopyItem& Item(size_t index) const { return *items_[index]; }

    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }

private:
    Items items_;
    std::uint64_t generation_ = 0;
};
