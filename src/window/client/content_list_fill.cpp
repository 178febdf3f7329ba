// Row building reads every key afresh per item, so a missing or odd key costs
// only that cell; filter values and key caches stay linear in the rows.
#include "window/client/content_list_fill.h"

#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include "data/catalog_category.h"
#include "data/list_columns.h"
#include "data/picture_icon_view_data.h"
#include "data/picture_list_view_data.h"
#include "data/public_list_view_copy.h"
#include "data/public_list_view_data.h"
#include "util/image_util.h"
#include "util/plist_reader.h"
#include "util/rk_string_helper.h"
#include "window/base/rk_data_view_list_ctrl.h"

namespace content_fill {

namespace {

const wxString kAll = "(All)";

std::wstring_view View(const wxString& text) {
    return std::wstring_view(text.wc_str(), text.length());
}

void AppendItemRows(plist_t dict, CatalogItemKind kind, int catalog_type,
                    const wxString& group_name, std::vector<ContentRow>& rows) {
    for (plist_t item : PlistReader::ItemDicts(dict)) {
        ContentRow row;
        row.catalog_type = catalog_type;
        row.path = PlistReader::Text(item, "path");
        row.group_name = group_name;
        row.title = PlistReader::Text(item, "title");
        if (kind == CatalogItemKind::kVoiceMemo) {
            const wxString name = PlistReader::Text(item, "name");
            if (!name.empty()) row.title = name;
        } else {
            row.genre = PlistReader::Text(item, "genre");
            row.artist = PlistReader::Text(item, "artist");
            row.album = PlistReader::Text(item, "album");
        }
        if (kind == CatalogItemKind::kBook) {
            // Books carry their time as a ready-made text and no size.
            row.time = PlistReader::Text(item, "time");
        } else {
            row.time = RkStringHelper::GetTimeFromMilliseconds(PlistReader::Uint(item, "time"));
            row.size = PlistReader::Uint(item, "size");
            row.size_text = RkStringHelper::GetCapacityFromBytes(row.size);
        }
        rows.push_back(std::move(row));
    }
}

// The lower-cased keys and what they were computed from.
struct KeyCache {
    const PublicListViewCopy* copy = nullptr;
    size_t count = 0;
    const PublicListViewCopyItem* first = nullptr;
    bool stale = true;
    std::vector<CopyKeys> keys;
};

KeyCache& Cache() {
    static KeyCache cache;
    return cache;
}

}  // namespace

std::vector<ContentRow> ContentRows(plist_t node, int catalog_type) {
    std::vector<ContentRow> rows;
    const CatalogCategory* category = FindCategory(catalog_type);
    if (category == nullptr || category->item_kind == CatalogItemKind::kPicture) return rows;
    if (category->group_type == kCatalogDevice) {
        AppendItemRows(node, category->item_kind, catalog_type, wxString(), rows);
    } else if (catalog_type == category->type) {
        // Every catalog or playlist of the array, in the device's order.
        for (plist_t group : PlistReader::ArrayDicts(node))
            AppendItemRows(group, category->item_kind, catalog_type,
                           PlistReader::Text(group, category->group_name_key), rows);
    } else {
        AppendItemRows(node, category->item_kind, catalog_type,
                       PlistReader::Text(node, category->group_name_key), rows);
    }
    return rows;
}

std::vector<PictureRow> PictureRows(plist_t dict) {
    std::vector<PictureRow> rows;
    for (plist_t item : PlistReader::ItemDicts(dict)) {
        PictureRow row;
        row.path = PlistReader::Text(item, "path");
        row.name = DisplayNameFromPath(row.path);
        row.time = PlistReader::Text(item, "time");
        row.size = PlistReader::Uint(item, "size");
        row.size_text = RkStringHelper::GetCapacityFromBytes(row.size);
        rows.push_back(std::move(row));
    }
    return rows;
}

wxString DisplayNameFromPath(const wxString& path) {
    wxString name = path;
    name.Replace("\\", "/");
    const int slash = name.Find('/', true);
    if (slash != wxNOT_FOUND) name = name.Mid(slash + 1);
    const int dot = name.Find('.', true);
    if (dot != wxNOT_FOUND && dot > 0) name.Truncate(dot);
    return name;
}

std::vector<wxString> FilterValues(const std::vector<const wxString*>& values) {
    std::vector<wxString> result;
    result.push_back(kAll);
    std::unordered_set<std::wstring_view> seen;
    seen.reserve(values.size() / 4 + 16);
    seen.insert(View(kAll));
    for (const wxString* value : values) {
        // The views point into `values`, which outlive this call.
        if (seen.insert(View(*value)).second) result.push_back(*value);
    }
    return result;
}

std::vector<size_t> FilterCopy(const PublicListViewCopy& copy, const wxString& value, int id) {
    std::vector<size_t> indices;
    const size_t count = copy.GetCount();
    if (value == kAll) {
        indices.resize(count);
        for (size_t i = 0; i < count; ++i) indices[i] = i;
        return indices;
    }
    const wxString wanted = value.Lower();
    const std::vector<CopyKeys>& keys = LowerCaseKeys(copy);
    for (size_t i = 0; i < count; ++i) {
        const wxString* key = nullptr;
        switch (FilterColumnOf(id)) {
        case kContentGenre: key = &keys[i].genre; break;
        case kContentArtist: key = &keys[i].artist; break;
        case kContentAlbum: key = &keys[i].album; break;
        default: return indices;
        }
        if (*key == wanted) indices.push_back(i);
    }
    return indices;
}

std::string_view CopyUtf8(const PublicListViewCopy& copy, size_t index, int column,
                          std::string& scratch) {
    const PublicListViewCopyItem& item = copy.Item(index);
    const wxString* text = nullptr;
    switch (column) {
    case kContentTitle: text = &item.title; break;
    case kContentTime: text = &item.time; break;
    case kContentSize: text = &item.size_text; break;
    case kContentGenre: text = &item.genre; break;
    case kContentArtist: text = &item.artist; break;
    case kContentAlbum: text = &item.album; break;
    default: scratch.clear(); return scratch;
    }
    scratch = text->utf8_string();
    return scratch;
}

const std::vector<CopyKeys>& LowerCaseKeys(const PublicListViewCopy& copy) {
    KeyCache& cache = Cache();
    const PublicListViewCopyItem* first = copy.IsEmpty() ? nullptr : &copy.Item(0);
    if (cache.stale || cache.copy != &copy || cache.count != copy.GetCount() ||
        cache.first != first) {
        cache.keys.clear();
        cache.keys.reserve(copy.GetCount());
        for (const auto& item : copy)
            cache.keys.push_back({item->title.Lower(), item->genre.Lower(), item->artist.Lower(),
                                  item->album.Lower()});
        cache.copy = &copy;
        cache.count = copy.GetCount();
        cache.first = first;
        cache.stale = false;
    }
    return cache.keys;
}

void CopyChanged() {
    KeyCache& cache = Cache();
    cache.stale = true;
    std::vector<CopyKeys>().swap(cache.keys);
}

// --- on screen --------------------------------------------------------------

void AppendContentRows(RkDataViewListCtrl* list, const wxBitmap& icon,
                       std::vector<ContentRow>&& rows) {
    RkDataViewListCtrl::Batch batch(list);
    list->Reserve(list->GetItemCount() + rows.size());
    for (ContentRow& row : rows) {
        auto* record = new PublicListViewData;
        record->catalog_type = row.catalog_type;
        record->size = row.size;
        record->path = std::move(row.path);
        record->group_name = std::move(row.group_name);
        list->AppendRow(
            {false, icon, std::move(row.title), std::move(row.time), std::move(row.size_text),
             std::move(row.genre), std::move(row.artist), std::move(row.album)},
            record);
    }
}

void AppendPictureRows(RkDataViewListCtrl* list, const wxBitmap& icon,
                       std::vector<PictureRow>&& rows) {
    RkDataViewListCtrl::Batch batch(list);
    list->Reserve(list->GetItemCount() + rows.size());
    for (PictureRow& row : rows) {
        auto* record = new PictureListViewData;
        record->size = row.size;
        record->path = std::move(row.path);
        list->AppendRow(
            {false, icon, std::move(row.name), std::move(row.time), std::move(row.size_text)},
            record);
    }
}

void AppendCopyRows(RkDataViewListCtrl* list, const PublicListViewCopy& copy,
                    const std::vector<size_t>& indices) {
    RkDataViewListCtrl::Batch batch(list);
    list->Reserve(list->GetItemCount() + indices.size());
    for (size_t index : indices) {
        if (index >= copy.GetCount()) continue;
        const PublicListViewCopyItem& item = copy.Item(index);
        auto* record = new PublicListViewData;
        record->catalog_type = item.catalog_type;
        record->size = item.size;
        record->path = item.path;
        record->group_name = item.group_name;
        list->AppendRow({item.checked, item.icon, item.title, item.time, item.size_text, item.genre,
                         item.artist, item.album},
                        record);
    }
}

void SaveRows(RkDataViewListCtrl* list, PublicListViewCopy& copy) {
    const int count = list->GetItemCount();
    for (int row = 0; row < count; ++row) {
        auto item = std::make_unique<PublicListViewCopyItem>();
        item->checked = list->GetToggleValue(row, kContentCheck);
        item->icon = list->GetBitmapValue(row, kContentIcon);
        item->title = list->GetTextRef(row, kContentTitle);
        item->time = list->GetTextRef(row, kContentTime);
        item->size_text = list->GetTextRef(row, kContentSize);
        item->genre = list->GetTextRef(row, kContentGenre);
        item->artist = list->GetTextRef(row, kContentArtist);
        item->album = list->GetTextRef(row, kContentAlbum);
        if (auto* record = dynamic_cast<PublicListViewData*>(list->GetRowData(row))) {
            item->catalog_type = record->catalog_type;
            item->size = record->size;
            item->path = record->path;
            item->group_name = record->group_name;
        }
        copy.Append(std::move(item));
    }
    CopyChanged();
}

void FillFilterList(RkDataViewListCtrl* filter, RkDataViewListCtrl* source, int column) {
    const int count = source->GetItemCount();
    std::vector<const wxString*> values;
    values.reserve(count);
    for (int row = 0; row < count; ++row) values.push_back(&source->GetTextRef(row, column));
    std::vector<wxString> rows = FilterValues(values);
    RkDataViewListCtrl::Batch batch(filter);
    for (wxString& value : rows) filter->AppendRow({std::move(value)});
}

void ClearIconView(wxListView* view) {
    const int count = view->GetItemCount();
    for (int i = 0; i < count; ++i) {
        delete reinterpret_cast<PictureIconViewData*>(view->GetItemData(i));
        view->SetItemPtrData(i, 0);
    }
    view->DeleteAllItems();
    if (wxImageList* images = view->GetImageList(wxIMAGE_LIST_NORMAL)) images->RemoveAll();
}

void FillIconView(wxListView* view, plist_t dict, const wxBitmap& placeholder) {
    wxImageList* images = view->GetImageList(wxIMAGE_LIST_NORMAL);
    // Each placeholder has the list's size, a theme image of another size scaled to it; the
    // list refuses a null bitmap, so a blank image stands in for a missing theme entry.
    wxBitmap image =
        images != nullptr ? ImageUtil::FitToSize(placeholder, images->GetSize()) : placeholder;
    if (!image.IsOk() && images != nullptr) {
        const wxSize size = images->GetSize();
        image = wxBitmap(size.x > 0 ? size.x : 100, size.y > 0 ? size.y : 100);
        // A new bitmap's pixels are undefined: make it plain white.
        wxMemoryDC dc(image);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    const std::vector<plist_t> items = PlistReader::ItemDicts(dict);
    for (size_t i = 0; i < items.size(); ++i) {
        auto* record = new PictureIconViewData;
        record->loaded = false;
        // Every item gets an image of its own, so a thumbnail replaces only its item's image.
        record->image_index = images != nullptr ? images->Add(image) : -1;
        record->size = PlistReader::Uint(items[i], "size");
        record->path = PlistReader::Text(items[i], "path");
        record->name = DisplayNameFromPath(record->path);
        const long index = view->InsertItem(static_cast<long>(i), wxString(), record->image_index);
        if (index < 0) {
            delete record;
            continue;
        }
        view->SetItemPtrData(index, reinterpret_cast<wxUIntPtr>(record));
    }
}

}  // namespace content_fill
