// Gathering what an export run copies: the items of a device's lists, of the content and
// picture lists and of the thumbnail views, appended in their order to a run's item list.
#pragma once

#include <plist/plist.h>
#include <wx/string.h>

#include "data/export_item_list.h"

class RkDataViewListCtrl;
class RkIconView;

/// Each builder appends new items (owned by whoever owns the list: the run record) and
/// keeps the source's order. Texts from property lists are UTF-8; a missing key or a null
/// node gives an empty text, a null list gives no item, entries that are no dictionaries
/// are left out.
class ExportListBuilder {
public:
    /// Every item of a category dictionary: "path" and "title", no group.
    static void GetExportList(ExportItemList& list, void* dict);
    /// Every item of the camera-roll or photo dictionary, titled by PictureTitle.
    static void GetPictureExportList(ExportItemList& list, void* dict);
    /// Every item of every book catalog of the array, grouped by the catalog's "catalog".
    static void GetBookExportList(ExportItemList& list, void* array);
    /// Every item of one book catalog, grouped by its "catalog".
    static void GetSubBookExportList(ExportItemList& list, void* dict);
    /// Every item of every playlist of the array, grouped by the playlist's "name".
    static void GetPlaylistExportList(ExportItemList& list, void* array);
    /// Every item of one playlist, grouped by its "name".
    static void GetSubPlaylistExportList(ExportItemList& list, void* dict);

    /// Every row of the content list: the row record's path and group, the title column.
    static void GetExportListFromPublicItem(ExportItemList& list, RkDataViewListCtrl* view);
    /// The checked rows of the content list.
    static void GetExportListFromPublicCheckedItem(ExportItemList& list, RkDataViewListCtrl* view);
    /// Every row of a picture list: the row record's path, the title column.
    static void GetExportListFromPictureItem(ExportItemList& list, RkDataViewListCtrl* view);
    /// The checked rows of a picture list.
    static void GetExportListFromPictureCheckedItem(ExportItemList& list, RkDataViewListCtrl* view);
    /// Every item of a thumbnail view: the item record's path and name.
    static void GetExportListFromPictureItem(ExportItemList& list, RkIconView* view);
    /// The selected items of a thumbnail view.
    static void GetExportListFromPictureSelectedItem(ExportItemList& list, RkIconView* view);

    /// The title of a picture from its device path: the last component ("\" counts as "/"),
    /// without the text from its last "." on when something comes before that ".".
    static wxString PictureTitle(const wxString& path);
};
