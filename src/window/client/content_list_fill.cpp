// Content rows refer to their items: a text is made from the item when the list shows it,
// by the same functions that make the full rows, so both always agree. Filter values and
// filter choices read the items' UTF-8 bytes in place and stay linear in the rows.
#include "window/client/content_list_fill.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <glib.h>
#include <wx/dcmemory.h>

#include "data/list_columns.h"
#include "data/picture_icon_view_data.h"
#include "data/picture_list_view_data.h"
#include "data/public_list_view_copy.h"
#include "data/public_list_view_data.h"
#include "data/public_list_view_source.h"
#include "util/image_util.h"
#include "util/plist_reader.h"
#include "util/rk_string_helper.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"
#include "window/client/content_cell_provider.h"

namespace content_fill {

namespace {

const wxString kAll = "(All)";
constexpr std::string_view kAllUtf8 = "(All)";

// wxString (wx 3.2) has neither a move constructor nor a move assignment: a swap keeps
// the text's buffer instead of copying it.
void Take(wxString& to, wxString&& from) {
    to.swap(from);
}

// The property-list parser allocates an item's nodes one after another, so an item's keys
// and values lie in the memory that follows its node. Touching it a few items ahead hides
// the latency of walking the next items' keys: passes over 100,000 items run four times
// faster. A prefetch never faults, so where the layout differs it costs only the hint.
// Always inlined: GCC takes a function of prefetches alone for one without effect and
// drops its calls.
constexpr size_t kPrefetchAhead = 4;
constexpr std::uintptr_t kPrefetchBytes = 1280;

[[gnu::always_inline]] inline void PrefetchItem(const void* item) {
    const auto start = reinterpret_cast<std::uintptr_t>(item);
    for (std::uintptr_t offset = 0; offset < kPrefetchBytes; offset += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(start + offset));
}

[[gnu::always_inline]] inline void PrefetchAhead(const PublicListViewCopy& copy, size_t index) {
    if (index + kPrefetchAhead < copy.GetCount())
        PrefetchItem(copy.Item(index + kPrefetchAhead).item);
}

wxString FromView(std::string_view utf8) {
    return wxString::FromUTF8Unchecked(utf8.data(), utf8.size());
}

// The text of a string node as UTF-8, exactly as PlistReader::Text reads it.
std::string_view NodeUtf8(plist_t node, std::string& scratch) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return {};
    uint64_t length = 0;
    const char* bytes = plist_get_string_ptr(node, &length);
    if (bytes == nullptr || length == 0) return {};
    if (g_utf8_validate_len(bytes, length, nullptr))
        return std::string_view(bytes, static_cast<size_t>(length));
    gchar* valid = g_utf8_make_valid(bytes, static_cast<gssize>(length));
    scratch.assign(valid);
    g_free(valid);
    return scratch;
}

std::string_view MadeUtf8(const wxString& text, std::string& scratch) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    scratch.assign(utf8.data(), utf8.length());
    return scratch;
}

const char* TextKey(int column) {
    switch (column) {
    case kContentTitle: return "title";
    case kContentGenre: return "genre";
    case kContentArtist: return "artist";
    case kContentAlbum: return "album";
    default: return nullptr;
    }
}

// Lets a map of strings be searched with a view, without making a string.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The item kind of the rows of a copy's sources, looked up once per source.
class KindCache {
public:
    CatalogItemKind Of(const PublicListViewCopy& copy, const PublicListViewCopyItem& item) {
        const PublicListViewSource* source = copy.SourceOf(item).get();
        if (source != source_) {
            source_ = source;
            kind_ = ItemKindOf(source->catalog_type);
        }
        return kind_;
    }

private:
    const PublicListViewSource* source_ = nullptr;
    CatalogItemKind kind_ = CatalogItemKind::kMedia;
};

// "(All)", then the distinct values of one column in order of first appearance, compared
// as UTF-8 bytes. The values seen are kept here, so that comparing with them never reaches
// into the items' memory, which is large and cold.
class DistinctValues {
public:
    DistinctValues() {
        seen_.max_load_factor(0.5f);
        seen_.insert(kAllUtf8);
        values_.push_back(kAll);
    }
    void Add(std::string_view text) {
        // Rows of one album or artist often follow each other.
        if (text == last_) return;
        if (auto known = seen_.find(text); known != seen_.end()) {
            last_ = *known;
            return;
        }
        last_ = kept_.emplace_back(text);
        seen_.insert(last_);
        values_.push_back(FromView(last_));
    }
    std::vector<wxString> Take() { return std::move(values_); }

private:
    std::unordered_set<std::string_view> seen_;
    std::deque<std::string> kept_;
    std::vector<wxString> values_;
    std::string_view last_ = kAllUtf8;
};

}  // namespace

CatalogItemKind ItemKindOf(int catalog_type) {
    const CatalogCategory* category = FindCategory(catalog_type);
    return category != nullptr ? category->item_kind : CatalogItemKind::kMedia;
}

std::string_view ContentCellUtf8(plist_t item, CatalogItemKind kind, int column,
                                 std::string& scratch) {
    const bool book = kind == CatalogItemKind::kBook;
    const bool memo = kind == CatalogItemKind::kVoiceMemo;
    switch (column) {
    case kContentTitle:
        if (memo) {
            // A voice memo shows its name when it has one.
            const std::string_view name = NodeUtf8(PlistReader::Item(item, "name"), scratch);
            if (!name.empty()) return name;
        }
        return NodeUtf8(PlistReader::Item(item, "title"), scratch);
    case kContentTime:
        // Books carry their time as a ready-made text.
        if (book) return NodeUtf8(PlistReader::Item(item, "time"), scratch);
        return MadeUtf8(RkStringHelper::GetTimeFromMilliseconds(PlistReader::Uint(item, "time")),
                        scratch);
    case kContentSize:
        // Books have no size.
        if (book) return {};
        return MadeUtf8(RkStringHelper::GetCapacityFromBytes(PlistReader::Uint(item, "size")),
                        scratch);
    case kContentGenre:
    case kContentArtist:
    case kContentAlbum:
        if (memo) return {};
        return NodeUtf8(PlistReader::Item(item, TextKey(column)), scratch);
    default: return {};
    }
}

wxString ContentCellText(plist_t item, CatalogItemKind kind, int column) {
    // Times and sizes straight to text; everything else read through the UTF-8 view.
    if (kind != CatalogItemKind::kBook) {
        if (column == kContentTime)
            return RkStringHelper::GetTimeFromMilliseconds(PlistReader::Uint(item, "time"));
        if (column == kContentSize)
            return RkStringHelper::GetCapacityFromBytes(PlistReader::Uint(item, "size"));
    }
    std::string scratch;
    return FromView(ContentCellUtf8(item, kind, column, scratch));
}

uint64_t ContentItemSize(plist_t item, CatalogItemKind kind) {
    return kind == CatalogItemKind::kBook ? 0 : PlistReader::Uint(item, "size");
}

PublicListViewData* MakeContentRecord(plist_t item, const PublicListViewSource& source,
                                      uint32_t group) {
    auto* record = new PublicListViewData;
    record->catalog_type = source.catalog_type;
    record->size = ContentItemSize(item, ItemKindOf(source.catalog_type));
    Take(record->path, PlistReader::Text(item, "path"));
    record->group_name = source.GroupName(group);
    return record;
}

std::vector<ContentItem> ContentItems(plist_t node, int catalog_type,
                                      std::vector<wxString>& group_names) {
    std::vector<ContentItem> items;
    group_names.clear();
    const CatalogCategory* category = FindCategory(catalog_type);
    if (category == nullptr || category->item_kind == CatalogItemKind::kPicture) return items;
    auto add_group = [&](plist_t dict, uint32_t group) {
        const std::vector<plist_t> dicts = PlistReader::ItemDicts(dict);
        items.reserve(items.size() + dicts.size());
        for (plist_t item : dicts) items.push_back({item, group});
    };
    if (category->group_type == kCatalogDevice) {
        add_group(node, 0);
    } else if (catalog_type == category->type) {
        // Every catalog or playlist of the array, in the device's order.
        for (plist_t group : PlistReader::ArrayDicts(node)) {
            group_names.push_back(PlistReader::Text(group, category->group_name_key));
            add_group(group, static_cast<uint32_t>(group_names.size() - 1));
        }
    } else {
        group_names.push_back(PlistReader::Text(node, category->group_name_key));
        add_group(node, 0);
    }
    return items;
}

std::vector<ContentRow> ContentRows(plist_t node, int catalog_type) {
    std::vector<wxString> group_names;
    const std::vector<ContentItem> items = ContentItems(node, catalog_type, group_names);
    PublicListViewSource source;
    source.catalog_type = catalog_type;
    source.group_names = group_names;
    const CatalogItemKind kind = ItemKindOf(catalog_type);
    std::vector<ContentRow> rows;
    rows.reserve(items.size());
    for (const ContentItem& item : items) {
        ContentRow& row = rows.emplace_back();
        Take(row.title, ContentCellText(item.item, kind, kContentTitle));
        Take(row.time, ContentCellText(item.item, kind, kContentTime));
        Take(row.size_text, ContentCellText(item.item, kind, kContentSize));
        Take(row.genre, ContentCellText(item.item, kind, kContentGenre));
        Take(row.artist, ContentCellText(item.item, kind, kContentArtist));
        Take(row.album, ContentCellText(item.item, kind, kContentAlbum));
        const std::unique_ptr<PublicListViewData> record(
            MakeContentRecord(item.item, source, item.group));
        row.catalog_type = record->catalog_type;
        row.size = record->size;
        row.path.swap(record->path);
        row.group_name.swap(record->group_name);
    }
    return rows;
}

std::vector<PictureRow> PictureRows(plist_t dict) {
    const std::vector<plist_t> items = PlistReader::ItemDicts(dict);
    std::vector<PictureRow> rows;
    rows.reserve(items.size());
    for (plist_t item : items) {
        PictureRow& row = rows.emplace_back();
        Take(row.path, PlistReader::Text(item, "path"));
        Take(row.name, DisplayNameFromPath(row.path));
        Take(row.time, PlistReader::Text(item, "time"));
        row.size = PlistReader::Uint(item, "size");
        Take(row.size_text, RkStringHelper::GetCapacityFromBytes(row.size));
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
    seen.insert(std::wstring_view(kAll.wc_str(), kAll.length()));
    for (const wxString* value : values) {
        // The views point into `values`, which outlive this call.
        if (seen.insert(std::wstring_view(value->wc_str(), value->length())).second)
            result.push_back(*value);
    }
    return result;
}

void ForEachCopyRow(const PublicListViewCopy& copy, const std::vector<int>& columns,
                    const std::function<void(size_t, const std::string_view*)>& visit) {
    std::vector<std::string> scratch(columns.size());
    std::vector<std::string_view> texts(columns.size());
    KindCache kinds;
    for (size_t index = 0; index < copy.GetCount(); ++index) {
        PrefetchAhead(copy, index);
        const PublicListViewCopyItem& item = copy.Item(index);
        const CatalogItemKind kind = kinds.Of(copy, item);
        for (size_t i = 0; i < columns.size(); ++i)
            texts[i] = ContentCellUtf8(item.item, kind, columns[i], scratch[i]);
        visit(index, texts.data());
    }
}

std::vector<std::vector<wxString>> FilterValueLists(const PublicListViewCopy& copy,
                                                    const std::vector<int>& columns) {
    std::vector<DistinctValues> lists(columns.size());
    ForEachCopyRow(copy, columns, [&](size_t, const std::string_view* texts) {
        for (size_t i = 0; i < lists.size(); ++i) lists[i].Add(texts[i]);
    });
    std::vector<std::vector<wxString>> result;
    result.reserve(lists.size());
    for (DistinctValues& list : lists) result.push_back(list.Take());
    return result;
}

std::future<std::vector<std::vector<wxString>>> FilterValueListsAsync(
    const PublicListViewCopy& copy, std::vector<int> columns) {
    // Only the saved rows and the items they refer to are read, and nothing changes them
    // until the caller takes the result.
    return std::async(std::launch::async, [&copy, columns = std::move(columns)] {
        return FilterValueLists(copy, columns);
    });
}

std::vector<size_t> FilterCopy(const PublicListViewCopy& copy, const wxString& value, int id) {
    std::vector<size_t> indices;
    const size_t count = copy.GetCount();
    if (value == kAll) {
        indices.resize(count);
        for (size_t i = 0; i < count; ++i) indices[i] = i;
        return indices;
    }
    const int column = FilterColumnOf(id);
    if (column < 0) return indices;
    const wxString wanted = value.Lower();
    // Many rows share a value: each distinct one is lower-cased once. The texts are kept
    // with the answers, since a view may point into a scratch string that the next row reuses.
    std::unordered_map<std::string, bool, TextHash, std::equal_to<>> matches;
    ForEachCopyRow(copy, {column}, [&](size_t index, const std::string_view* texts) {
        auto known = matches.find(texts[0]);
        if (known == matches.end())
            known = matches.emplace(texts[0], FromView(texts[0]).Lower() == wanted).first;
        if (known->second) indices.push_back(index);
    });
    return indices;
}

wxString CopyText(const PublicListViewCopy& copy, size_t index, int column) {
    const PublicListViewCopyItem& item = copy.Item(index);
    return ContentCellText(item.item, ItemKindOf(copy.SourceOf(item)->catalog_type), column);
}

std::string_view CopyUtf8(const PublicListViewCopy& copy, size_t index, int column,
                          std::string& scratch) {
    const PublicListViewCopyItem& item = copy.Item(index);
    return ContentCellUtf8(item.item, ItemKindOf(copy.SourceOf(item)->catalog_type), column,
                           scratch);
}

// --- on screen --------------------------------------------------------------

void AppendContentItems(RkDataViewListCtrl* list, plist_t node, int catalog_type,
                        const wxBitmap& icon) {
    auto source = std::make_shared<PublicListViewSource>();
    source->catalog_type = catalog_type;
    source->icon = icon;
    const std::vector<ContentItem> items = ContentItems(node, catalog_type, source->group_names);
    const std::shared_ptr<const RkDataViewCellProvider> provider =
        std::make_shared<ContentCellProvider>(std::move(source));
    RkDataViewListCtrl::Batch batch(list);
    list->Reserve(list->GetItemCount() + items.size(), false);
    for (const ContentItem& item : items) list->AppendSourceRow(provider, {item.item, item.group});
}

void AppendPictureRows(RkDataViewListCtrl* list, const wxBitmap& icon,
                       std::vector<PictureRow>&& rows) {
    RkDataViewListCtrl::Batch batch(list);
    list->Reserve(list->GetItemCount() + rows.size());
    for (PictureRow& row : rows) {
        auto* record = new PictureListViewData;
        record->size = row.size;
        record->path.swap(row.path);
        list->AppendRow(
            {false, icon, std::move(row.name), std::move(row.time), std::move(row.size_text)},
            record);
    }
}

void AppendCopyRows(RkDataViewListCtrl* list, const PublicListViewCopy& copy,
                    const std::vector<size_t>& indices) {
    // One provider per source of the copy (a copy holds the rows of one fill, as a rule).
    std::vector<
        std::pair<const PublicListViewSource*, std::shared_ptr<const RkDataViewCellProvider>>>
        providers;
    auto provider_of = [&](const std::shared_ptr<const PublicListViewSource>& source)
        -> const std::shared_ptr<const RkDataViewCellProvider>& {
        for (const auto& [known, provider] : providers)
            if (known == source.get()) return provider;
        return providers.emplace_back(source.get(), std::make_shared<ContentCellProvider>(source))
            .second;
    };
    RkDataViewListCtrl::Batch batch(list);
    list->Reserve(list->GetItemCount() + indices.size(), false);
    for (size_t index : indices) {
        if (index >= copy.GetCount()) continue;
        const PublicListViewCopyItem& item = copy.Item(index);
        list->AppendSourceRow(provider_of(copy.SourceOf(item)), {item.item, item.group},
                              item.checked);
    }
}

namespace {

// The size of every saved row, read once per saved copy when first needed: reading a size
// from its item takes about 150 ns (the dictionary's keys are walked in scattered memory),
// 15 ms for a hint over 100,000 rows.
const std::vector<uint64_t>& CopySizes(const PublicListViewCopy& copy) {
    struct Cache {
        const PublicListViewCopy* copy = nullptr;
        uint64_t generation = 0;
        std::vector<uint64_t> sizes;
    };
    static Cache cache;
    if (cache.copy != &copy || cache.generation != copy.Generation()) {
        std::vector<uint64_t> sizes;
        sizes.reserve(copy.GetCount());
        KindCache kinds;
        for (size_t index = 0; index < copy.GetCount(); ++index) {
            PrefetchAhead(copy, index);
            const PublicListViewCopyItem& item = copy.Item(index);
            sizes.push_back(ContentItemSize(item.item, kinds.Of(copy, item)));
        }
        cache.sizes.swap(sizes);  // a smaller copy gives the memory back
        cache.copy = &copy;
        cache.generation = copy.Generation();
    }
    return cache.sizes;
}

}  // namespace

// Making the records of 100,000 checked rows for one hint would take 100 ms. The rows of a
// content list are its saved copy's rows, or some of them in the same order (search and
// filter keep the order): walking both side by side finds each row's saved size.
void CountCheckedRows(RkDataViewListCtrl* list, const PublicListViewCopy* copy, int& count,
                      uint64_t& size) {
    count = 0;
    size = 0;
    if (list == nullptr) return;
    const std::vector<uint64_t>* sizes = copy != nullptr ? &CopySizes(*copy) : nullptr;
    size_t saved = 0;  // the next saved row that can match
    const RkDataViewCellProvider* last = nullptr;
    const ContentCellProvider* content = nullptr;
    const unsigned rows = static_cast<unsigned>(list->GetItemCount());
    for (unsigned row = 0; row < rows; ++row) {
        const bool checked = list->GetToggleValue(row, kContentCheck);
        const RkDataViewCellProvider* provider = list->GetRowProvider(row);
        if (provider != last) {
            last = provider;
            content = dynamic_cast<const ContentCellProvider*>(provider);
        }
        if (content == nullptr) {
            if (!checked) continue;
            ++count;
            if (auto* record = dynamic_cast<PublicListViewData*>(list->GetRowData(row)))
                size += record->size;
            continue;
        }
        const void* item = list->GetRowRef(row).item;
        if (sizes != nullptr) {
            while (saved < copy->GetCount() && copy->Item(saved).item != item) ++saved;
            if (saved == copy->GetCount()) {
                // Not the copy's rows after all: read the rest from their items.
                sizes = nullptr;
            } else if (checked) {
                ++count;
                size += (*sizes)[saved++];
                continue;
            } else {
                ++saved;
                continue;
            }
        }
        if (!checked) continue;
        ++count;
        size += ContentItemSize(const_cast<void*>(item), content->item_kind());
    }
}

void SaveRows(RkDataViewListCtrl* list, PublicListViewCopy& copy) {
    const int count = list->GetItemCount();
    copy.Reserve(copy.GetCount() + count);
    const RkDataViewCellProvider* last = nullptr;
    const ContentCellProvider* content = nullptr;
    bool reported = false;
    for (int row = 0; row < count; ++row) {
        const RkDataViewCellProvider* provider = list->GetRowProvider(row);
        if (provider != last) {
            last = provider;
            content = dynamic_cast<const ContentCellProvider*>(provider);
        }
        // Only rows that the content fills made refer to an item a saved row can show.
        if (content == nullptr) {
            if (!reported) wxFAIL_MSG("content_fill::SaveRows():row refers to an item failed");
            reported = true;
            continue;
        }
        const RkDataViewRowRef ref = list->GetRowRef(row);
        copy.Append(content->source(), const_cast<void*>(ref.item), ref.aux,
                    list->GetToggleValue(row, kContentCheck));
    }
}

void FillFilterList(RkDataViewListCtrl* filter, RkDataViewListCtrl* source, int column) {
    DistinctValues values;
    std::string scratch;
    const int count = source->GetItemCount();
    for (int row = 0; row < count; ++row) {
        const auto* content = dynamic_cast<const ContentCellProvider*>(source->GetRowProvider(row));
        if (content != nullptr) {
            const RkDataViewRowRef ref = source->GetRowRef(row);
            values.Add(ContentCellUtf8(const_cast<void*>(ref.item), content->item_kind(), column,
                                       scratch));
        } else {
            values.Add(MadeUtf8(source->GetTextValue(row, column), scratch));
        }
    }
    AppendFilterRows(filter, values.Take());
}

void AppendFilterRows(RkDataViewListCtrl* filter, std::vector<wxString>&& values) {
    RkDataViewListCtrl::Batch batch(filter);
    filter->Reserve(filter->GetItemCount() + values.size());
    for (wxString& value : values) filter->AppendRow({std::move(value)});
}

void ClearIconView(RkIconView* view) {
    const int count = view->GetItemCount();
    for (int i = 0; i < count; ++i) {
        delete reinterpret_cast<PictureIconViewData*>(view->GetItemData(i));
        view->SetItemPtrData(i, 0);
    }
    view->DeleteAllItems();
    if (RkIconImageList* images = view->GetImageList(wxIMAGE_LIST_NORMAL)) images->RemoveAll();
}

void FillIconView(RkIconView* view, plist_t dict, const wxBitmap& placeholder) {
    RkIconImageList* images = view->GetImageList(wxIMAGE_LIST_NORMAL);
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
        // Every item gets an image of its own, so a thumbnail replaces only its item's image;
        // until then they all share the placeholder's pixels.
        record->image_index = images != nullptr ? images->Add(image) : -1;
        record->size = PlistReader::Uint(items[i], "size");
        record->path = PlistReader::Text(items[i], "path");
        record->name = DisplayNameFromPath(record->path);
        const long index = view->InsertItem(static_cast<long>(i), record->image_index);
        if (index < 0) {
            delete record;
            continue;
        }
        view->SetItemPtrData(index, reinterpret_cast<wxUIntPtr>(record));
    }
}

}  // namespace content_fill
