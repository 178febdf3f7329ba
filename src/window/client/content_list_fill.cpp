// Row building reads every key afresh per item, so a missing or odd key costs
// only that cell; filter values and key caches stay linear in the rows.
#include "window/client/content_list_fill.h"

#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include "data/picture_icon_view_data.h"
#include "data/picture_list_view_data.h"
#include "data/public_list_view_copy.h"
#include "data/public_list_view_data.h"
#include "util/rk_string_helper.h"
#include "window/base/rk_data_view_list_ctrl.h"

namespace content_fill {

namespace {

constexpr int kCatalogMusic = 1;
constexpr int kCatalogAudiobook = 5;
constexpr int kCatalogBook = 6;
constexpr int kCatalogSubBook = 7;
constexpr int kCatalogRingtone = 8;
constexpr int kCatalogPlaylist = 9;
constexpr int kCatalogSubPlaylist = 10;
constexpr int kCatalogVoiceMemo = 11;

const wxString kAll = "(All)";

enum class RowKind { kMedia, kBook, kVoiceMemo };

std::wstring_view View(const wxString& text) {
    return std::wstring_view(text.wc_str(), text.length());
}

void AppendItemRows(plist_t dict, RowKind kind, int catalog_type, const wxString& group_name,
                    std::vector<ContentRow>& rows) {
    for (plist_t item : ItemDicts(dict)) {
        ContentRow row;
        row.catalog_type = catalog_type;
        row.path = ReadText(item, "path");
        row.group_name = group_name;
        row.title = ReadText(item, "title");
        if (kind == RowKind::kVoiceMemo) {
            const wxString name = ReadText(item, "name");
            if (!name.empty()) row.title = name;
        } else {
            row.genre = ReadText(item, "genre");
            row.artist = ReadText(item, "artist");
            row.album = ReadText(item, "album");
        }
        if (kind == RowKind::kBook) {
            // Books carry their time as a ready-made text and no size.
            row.time = ReadText(item, "time");
        } else {
            row.time = RkStringHelper::GetTimeFromMilliseconds(ReadUint(item, "time"));
            row.size = ReadUint(item, "size");
            row.size_text = RkStringHelper::GetCapacityFromBytes(row.size);
        }
        rows.push_back(std::move(row));
    }
}

// The key that names a group: "catalog" for book catalogs, "name" for playlists.
const char* GroupNameKey(int catalog_type) {
    return catalog_type == kCatalogBook || catalog_type == kCatalogSubBook ? "catalog" : "name";
}

RowKind GroupRowKind(int catalog_type) {
    return catalog_type == kCatalogBook || catalog_type == kCatalogSubBook ? RowKind::kBook
                                                                           : RowKind::kMedia;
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

wxString ReadText(plist_t dict, const char* key) {
    if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) return wxString();
    plist_t node = plist_dict_get_item(dict, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return wxString();
    uint64_t length = 0;
    const char* bytes = plist_get_string_ptr(node, &length);
    if (bytes == nullptr || length == 0) return wxString();
    // FromUTF8 gives the empty text for bytes that are not valid UTF-8.
    return wxString::FromUTF8(bytes, static_cast<size_t>(length));
}

uint64_t ReadUint(plist_t dict, const char* key) {
    if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) return 0;
    plist_t node = plist_dict_get_item(dict, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_UINT) return 0;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return value;
}

std::vector<plist_t> ArrayEntries(plist_t array) {
    std::vector<plist_t> entries;
    if (array == nullptr || plist_get_node_type(array) != PLIST_ARRAY) return entries;
    entries.reserve(plist_array_get_size(array));
    // plist_array_get_item walks the children from the first: indexing would be quadratic.
    plist_array_iter iter = nullptr;
    plist_array_new_iter(array, &iter);
    for (plist_t entry = nullptr;;) {
        plist_array_next_item(array, iter, &entry);
        if (entry == nullptr) break;
        entries.push_back(entry);
    }
    free(iter);
    return entries;
}

std::vector<plist_t> ItemDicts(plist_t dict) {
    std::vector<plist_t> items;
    if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) return items;
    for (plist_t entry : ArrayEntries(plist_dict_get_item(dict, "item")))
        if (entry != nullptr && plist_get_node_type(entry) == PLIST_DICT) items.push_back(entry);
    return items;
}

std::vector<ContentRow> CategoryRows(plist_t dict, int catalog_type) {
    std::vector<ContentRow> rows;
    if (catalog_type == kCatalogVoiceMemo)
        AppendItemRows(dict, RowKind::kVoiceMemo, catalog_type, wxString(), rows);
    else if ((catalog_type >= kCatalogMusic && catalog_type <= kCatalogAudiobook) ||
             catalog_type == kCatalogRingtone)
        AppendItemRows(dict, RowKind::kMedia, catalog_type, wxString(), rows);
    return rows;
}

std::vector<ContentRow> GroupArrayRows(plist_t array, int catalog_type) {
    std::vector<ContentRow> rows;
    if (catalog_type != kCatalogBook && catalog_type != kCatalogPlaylist) return rows;
    for (plist_t group : ArrayEntries(array))
        AppendItemRows(group, GroupRowKind(catalog_type), catalog_type,
                       ReadText(group, GroupNameKey(catalog_type)), rows);
    return rows;
}

std::vector<ContentRow> GroupRows(plist_t dict, int catalog_type) {
    std::vector<ContentRow> rows;
    if (catalog_type != kCatalogSubBook && catalog_type != kCatalogSubPlaylist) return rows;
    AppendItemRows(dict, GroupRowKind(catalog_type), catalog_type,
                   ReadText(dict, GroupNameKey(catalog_type)), rows);
    return rows;
}

std::vector<PictureRow> PictureRows(plist_t dict) {
    std::vector<PictureRow> rows;
    for (plist_t item : ItemDicts(dict)) {
        PictureRow row;
        row.path = ReadText(item, "path");
        row.name = DisplayNameFromPath(row.path);
        row.time = ReadText(item, "time");
        row.size = ReadUint(item, "size");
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
        switch (id) {
        case 301: key = &keys[i].genre; break;
        case 302: key = &keys[i].artist; break;
        case 303: key = &keys[i].album; break;
        default: return indices;
        }
        if (*key == wanted) indices.push_back(i);
    }
    return indices;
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
        item->checked = list->GetToggleValue(row, 0);
        item->icon = list->GetBitmapValue(row, 1);
        item->title = list->GetTextRef(row, 2);
        item->time = list->GetTextRef(row, 3);
        item->size_text = list->GetTextRef(row, 4);
        item->genre = list->GetTextRef(row, 5);
        item->artist = list->GetTextRef(row, 6);
        item->album = list->GetTextRef(row, 7);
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
    // The image list refuses a null bitmap; a blank image stands in for a missing theme entry.
    wxBitmap image = placeholder;
    if (!image.IsOk() && images != nullptr) {
        const wxSize size = images->GetSize();
        image = wxBitmap(size.x > 0 ? size.x : 100, size.y > 0 ? size.y : 100);
        // A new bitmap's pixels are undefined: make it plain white.
        wxMemoryDC dc(image);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    const std::vector<plist_t> items = ItemDicts(dict);
    for (size_t i = 0; i < items.size(); ++i) {
        auto* record = new PictureIconViewData;
        record->loaded = false;
        // Every item gets an image of its own, so a thumbnail replaces only its item's image.
        record->image_index = images != nullptr ? images->Add(image) : -1;
        record->size = ReadUint(items[i], "size");
        record->path = ReadText(items[i], "path");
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
