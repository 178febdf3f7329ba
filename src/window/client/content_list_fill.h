// From a device's property lists to the rows of the content lists, and the
// filter lists and filtered refills built from those rows. Plain functions over
// plain data; the left pane and the content view put the results on screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <plist/plist.h>
#include <wx/bitmap.h>
#include <wx/string.h>

class PublicListViewCopy;
class RkDataViewListCtrl;
class wxListView;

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

/// The content-list rows of `node` for a node of CatalogType `catalog_type` (1 to 11): a
/// category dictionary, the array of book catalogs or playlists (6, 9), one catalog or
/// playlist (7, 10). Other types give no rows.
std::vector<ContentRow> ContentRows(plist_t node, int catalog_type);
/// The rows of a camera-roll or photo dictionary.
std::vector<PictureRow> PictureRows(plist_t dict);

/// A picture's display name: the last path part (after "/" or "\") without its last extension.
wxString DisplayNameFromPath(const wxString& path);

/// The rows of a filter list: "(All)", then every distinct value once, in order of first
/// appearance, compared exactly. Linear in the number of values.
std::vector<wxString> FilterValues(const std::vector<const wxString*>& values);

/// Indices of the saved rows that a filter choice keeps: every row for "(All)", else the rows
/// whose value in the column of filter list `id` (FilterColumnOf) equals `value` in any
/// letter case.
std::vector<size_t> FilterCopy(const PublicListViewCopy& copy, const wxString& value, int id);

/// The text of content column `column` (title to album) of saved row `index` as UTF-8; it
/// may be held in `scratch`, and is valid until `scratch` or the copy changes.
std::string_view CopyUtf8(const PublicListViewCopy& copy, size_t index, int column,
                          std::string& scratch);

/// Lower-cased texts of one saved row, for search and filter.
struct CopyKeys {
    wxString title;
    wxString genre;
    wxString artist;
    wxString album;
};
/// The lower-cased keys of every saved row, computed once after each save of the copy.
const std::vector<CopyKeys>& LowerCaseKeys(const PublicListViewCopy& copy);
/// Tells the key cache that the copy was rebuilt.
void CopyChanged();

// --- on screen --------------------------------------------------------------

/// Appends content rows to a content list (eight columns), each with its record, in one batch.
void AppendContentRows(RkDataViewListCtrl* list, const wxBitmap& icon,
                       std::vector<ContentRow>&& rows);
/// Appends picture rows to a picture list (five columns), each with its record, in one batch.
void AppendPictureRows(RkDataViewListCtrl* list, const wxBitmap& icon,
                       std::vector<PictureRow>&& rows);
/// Appends the saved rows at `indices` to a content list, with new records.
void AppendCopyRows(RkDataViewListCtrl* list, const PublicListViewCopy& copy,
                    const std::vector<size_t>& indices);
/// Appends one saved row for each row of a content list (the copy is not cleared first).
void SaveRows(RkDataViewListCtrl* list, PublicListViewCopy& copy);
/// Appends "(All)" and the distinct values of `column` of `source` to `filter`.
void FillFilterList(RkDataViewListCtrl* filter, RkDataViewListCtrl* source, int column);
/// Deletes the record of every item, every item and every image of an icon view.
void ClearIconView(wxListView* view);
/// Appends one placeholder item (with its own image and a record) per picture of `dict`.
void FillIconView(wxListView* view, plist_t dict, const wxBitmap& placeholder);

}  // namespace content_fill
