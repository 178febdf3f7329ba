// The builders of an export run's item list.
#include "window/tool/export_list_builder.h"

#include "data/export_item_info.h"
#include "data/list_columns.h"
#include "data/picture_icon_view_data.h"
#include "data/picture_list_view_data.h"
#include "data/public_list_view_data.h"
#include "util/plist_reader.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_view.h"

namespace {

// The items of one "item" array, with `group` as their group name.
void AppendItems(ExportItemList& list, plist_t dict, const wxString& group) {
    // Only the path and title come from the item itself; the group is the caller's, so every entry
    // made in one call carries the same group text.
    for (plist_t item : PlistReader::ItemDicts(dict))
        list.Add(new ExportItemInfo(PlistReader::Text(item, "path"), group,
                                    PlistReader::Text(item, "title")));
}

// Flattens two levels into one list: each group's name is read once through name_key and passed
// down to its items. A group without items leaves no trace, and an item listed under two groups is
// added once for each.
void AppendGroups(ExportItemList& list, plist_t array, const char* name_key) {
    for (plist_t group : PlistReader::ArrayDicts(array))
        AppendItems(list, group, PlistReader::Text(group, name_key));
}

// Shared by the whole-list and checked-only builders, which differ only in checked_only. A null
// view adds nothing.
void AppendPublicRows(ExportItemList& list, RkDataViewListCtrl* view, bool checked_only) {
    if (view == nullptr) return;
    const int rows = view->GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (checked_only && !view->GetToggleValue(row, kContentCheck)) continue;
        // A row with no record, or with one of another type, gives null here. It is still added,
        // with an empty path and group but its visible title, so no counted row is dropped.
        auto* data = dynamic_cast<PublicListViewData*>(view->GetRowData(row));
        list.Add(new ExportItemInfo(data ? data->path : wxString(),
                                    data ? data->group_name : wxString(),
                                    view->GetTextValue(row, kContentTitle)));
    }
}

// Differs from AppendPublicRows in the record type and the column numbers, so the two must not be
// swapped: the cast would give null and every path would be empty.
void AppendPictureRows(ExportItemList& list, RkDataViewListCtrl* view, bool checked_only) {
    if (view == nullptr) return;
    const int rows = view->GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (checked_only && !view->GetToggleValue(row, kPictureCheck)) continue;
        auto* data = dynamic_cast<PictureListViewData*>(view->GetRowData(row));
        list.Add(new ExportItemInfo(data ? data->path : wxString(), wxString(),
                                    view->GetTextValue(row, kPictureTitle)));
    }
}

void AppendIcons(ExportItemList& list, RkIconView* view, bool selected_only) {
    if (view == nullptr) return;
    const int count = view->GetItemCount();
    for (long item = 0; item < count; ++item) {
        if (selected_only && !view->IsSelected(item)) continue;
        // The item data is a plain number holding a pointer, so no type check is possible as with
        // the rows' dynamic_cast. The view's items must carry a PictureIconViewData or 0, and 0
        // gives an empty path and name.
        const auto* data = reinterpret_cast<const PictureIconViewData*>(view->GetItemData(item));
        list.Add(new ExportItemInfo(data ? data->path : wxString(), wxString(),
                                    data ? data->name : wxString()));
    }
}

}  // namespace

void ExportListBuilder::GetExportList(ExportItemList& list, void* dict) {
    AppendItems(list, static_cast<plist_t>(dict), wxString());
}

// Does not go through AppendItems because the title is derived from the path instead of being read
// from a "title" key.
void ExportListBuilder::GetPictureExportList(ExportItemList& list, void* dict) {
    for (plist_t item : PlistReader::ItemDicts(static_cast<plist_t>(dict))) {
        const wxString path = PlistReader::Text(item, "path");
        list.Add(new ExportItemInfo(path, wxString(), PictureTitle(path)));
    }
}

void ExportListBuilder::GetBookExportList(ExportItemList& list, void* array) {
    AppendGroups(list, static_cast<plist_t>(array), "catalog");
}

// The node serves twice, as the source of the group name and as the holder of the items, giving
// the same entries GetBookExportList makes for that catalog.
void ExportListBuilder::GetSubBookExportList(ExportItemList& list, void* dict) {
    const auto node = static_cast<plist_t>(dict);
    AppendItems(list, node, PlistReader::Text(node, "catalog"));
}

void ExportListBuilder::GetPlaylistExportList(ExportItemList& list, void* array) {
    AppendGroups(list, static_cast<plist_t>(array), "name");
}

void ExportListBuilder::GetSubPlaylistExportList(ExportItemList& list, void* dict) {
    const auto node = static_cast<plist_t>(dict);
    AppendItems(list, node, PlistReader::Text(node, "name"));
}

void ExportListBuilder::GetExportListFromPublicItem(ExportItemList& list,
                                                    RkDataViewListCtrl* view) {
    AppendPublicRows(list, view, false);
}

void ExportListBuilder::GetExportListFromPublicCheckedItem(ExportItemList& list,
                                                           RkDataViewListCtrl* view) {
    AppendPublicRows(list, view, true);
}

void ExportListBuilder::GetExportListFromPictureItem(ExportItemList& list,
                                                     RkDataViewListCtrl* view) {
    AppendPictureRows(list, view, false);
}

void ExportListBuilder::GetExportListFromPictureCheckedItem(ExportItemList& list,
                                                            RkDataViewListCtrl* view) {
    AppendPictureRows(list, view, true);
}

void ExportListBuilder::GetExportListFromPictureItem(ExportItemList& list, RkIconView* view) {
    AppendIcons(list, view, false);
}

void ExportListBuilder::GetExportListFromPictureSelectedItem(ExportItemList& list,
                                                             RkIconView* view) {
    AppendIcons(list, view, true);
}

// For example, "DCIM\100APPLE\IMG_1.a.JPG" becomes "IMG_1.a.JPG" and then "IMG_1.a". A path ending
// in a slash gives an empty title.
wxString ExportListBuilder::PictureTitle(const wxString& path) {
    wxString name = path;
    name.Replace("\\", "/");
    // Without any slash AfterLast returns the whole text, so a bare file name passes through.
    name = name.AfterLast('/');
    const size_t dot = name.rfind('.');
    // A dot at position 0 is kept, so ".hidden" stays whole instead of becoming empty.
    if (dot != wxString::npos && dot > 0) name.Truncate(dot);
    return name;
}
