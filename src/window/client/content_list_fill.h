// From a device's property lists to the rows of the content lists, and the filter lists and
// filtered refills built from those rows. Content-list rows refer to their items and make
// their texts when shown; picture-list rows hold their texts. Plain functions over plain
// data; the left pane and the content view put the results on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include <plist/plist.h>
#include <wx/bitmap.h>
#include <wx/string.h>

#include "data/catalog_category.h"

class PublicListViewCopy;
class PublicListViewData;
class RkDataViewListCtrl;
class RkIconView;
struct PublicListViewSource;

namespace content_fill {

/// One content-list row: the texts of columns 2 to 7 and the fields of its record.
struct ContentRow {
    wxString title;
    wxString time;
    wxString size_text;
    wxString genre;
    wxString artist;
    wxString album;
    int catalog_type = 0;
    uint64_t size = 0;
    wxString path;
    wxString group_name;
};

/// One camera-roll or photo list row.
struct PictureRow {
    wxString name;
    wxString time;
    wxString size_text;
    uint64_t size = 0;
    wxString path;
};

/// One item of a content list: its dictionary and its group (book catalog or playlist).
struct ContentItem {
    plist_t item = nullptr;
    uint32_t group = 0;
};

/// The items the content list shows for `node` of CatalogType `catalog_type` (1 to 11): a
/// category dictionary, the array of book catalogs or playlists (6, 9), one catalog or
/// playlist (7, 10); other types give none. The group names go to `group_names`, which a
/// row's group indexes (none for categories without groups).
std::vector<ContentItem> ContentItems(plist_t node, int catalog_type,
                                      std::vector<wxString>& group_names);
/// The content-list rows of `node` with every text made, as ContentItems lists them.
std::vector<ContentRow> ContentRows(plist_t node, int catalog_type);
/// The rows of a camera-roll or photo dictionary.
std::vector<PictureRow> PictureRows(plist_t dict);

/// What the items of content rows of CatalogType `catalog_type` carry.
CatalogItemKind ItemKindOf(int catalog_type);
/// The text of content column `column` (title to album) for `item`, an item of kind
/// `kind`; empty for any other column.
wxString ContentCellText(plist_t item, CatalogItemKind kind, int column);
/// The same text as UTF-8: a view of the item's own bytes when they are valid UTF-8, else
/// of `scratch`, which then holds the text (bad bytes replaced, or a made time or size).
std::string_view ContentCellUtf8(plist_t item, CatalogItemKind kind, int column,
                                 std::string& scratch);
/// The size in bytes that the record of `item`, an item of kind `kind`, carries (0 for books).
uint64_t ContentItemSize(plist_t item, CatalogItemKind kind);
/// A new record for `item`, a row of group `group` of `source`.
PublicListViewData* MakeContentRecord(plist_t item, const PublicListViewSource& source,
                                      uint32_t group);

/// A picture's display name: the last path part (after "/" or "\") without its last extension.
wxString DisplayNameFromPath(const wxString& path);

/// The rows of a filter list: "(All)", then every distinct value once, in order of first
/// appearance, compared exactly. Linear in the number of values.
std::vector<wxString> FilterValues(const std::vector<const wxString*>& values);
/// The rows of one filter list per column of `columns` (content columns), made in one pass
/// over the saved rows: as FilterValues over each column's texts.
std::vector<std::vector<wxString>> FilterValueLists(const PublicListViewCopy& copy,
                                                    const std::vector<int>& columns);

/// FilterValueLists on another thread, so that the caller can meanwhile show the rows; the
/// copy must stay as it is until the result is taken.
std::future<std::vector<std::vector<wxString>>> FilterValueListsAsync(
    const PublicListViewCopy& copy, std::vector<int> columns);

/// Indices of the saved rows that a filter choice keeps: every row for "(All)", else the rows
/// whose value in the column of filter list `id` (FilterColumnOf) equals `value` in any
/// letter case.
std::vector<size_t> FilterCopy(const PublicListViewCopy& copy, const wxString& value, int id);

/// Calls `visit(index, texts)` for every saved row in order, with the UTF-8 texts of the
/// content columns `columns` (as ContentCellUtf8 gives them, valid during the call). It reads
/// the items a few rows ahead, which keeps a pass over a large copy fast.
void ForEachCopyRow(const PublicListViewCopy& copy, const std::vector<int>& columns,
                    const std::function<void(size_t, const std::string_view*)>& visit);

/// The text of content column `column` (title to album) of saved row `index`.
wxString CopyText(const PublicListViewCopy& copy, size_t index, int column);
/// The same as UTF-8, as ContentCellUtf8 gives it.
std::string_view CopyUtf8(const PublicListViewCopy& copy, size_t index, int column,
                          std::string& scratch);

// --- on screen --------------------------------------------------------------

/// Appends the rows of `node` (as ContentItems lists them) to a content list in one batch;
/// each row refers to its item, which makes its texts when shown and its record when asked.
void AppendContentItems(RkDataViewListCtrl* list, plist_t node, int catalog_type,
                        const wxBitmap& icon);
/// Appends picture rows to a picture list (five columns), each with its record, in one batch.
void AppendPictureRows(RkDataViewListCtrl* list, const wxBitmap& icon,
                       std::vector<PictureRow>&& rows);
/// Appends the saved rows at `indices` to a content list with their saved check state; they
/// refer to the same items as the saved rows.
void AppendCopyRows(RkDataViewListCtrl* list, const PublicListViewCopy& copy,
                    const std::vector<size_t>& indices);
/// The checked rows of a content list and the sum of their records' sizes, without making
/// any record: a row made from an item has the size its record would have, taken from
/// `copy` (the saved rows the list was filled from, may be null) or else from the item.
void CountCheckedRows(RkDataViewListCtrl* list, const PublicListViewCopy* copy, int& count,
                      uint64_t& size);
/// Appends one saved row for each row of a content list (the copy is not cleared first).
void SaveRows(RkDataViewListCtrl* list, PublicListViewCopy& copy);
/// Appends "(All)" and the distinct values of `column` of `source` to `filter`.
void FillFilterList(RkDataViewListCtrl* filter, RkDataViewListCtrl* source, int column);
/// Appends a filter list's rows (FilterValueLists) to `filter` in one batch.
void AppendFilterRows(RkDataViewListCtrl* filter, std::vector<wxString>&& values);
/// Deletes the record of every item, every item and every image of an icon view.
void ClearIconView(RkIconView* view);
/// Appends one placeholder item (with its own image and a record) per picture of `dict`.
void FillIconView(RkIconView* view, plist_t dict, const wxBitmap& placeholder);

}  // namespace content_fill
