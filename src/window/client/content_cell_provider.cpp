// Content-list cells and records made from the rows' items.
#include "window/client/content_cell_provider.h"

#include "data/list_columns.h"
#include "data/public_list_view_data.h"
#include "window/client/content_list_fill.h"

namespace {

plist_t ItemOf(const RkDataViewRowRef& ref) {
    // The list keeps references as const; the property-list calls only read through them.
    return const_cast<void*>(ref.item);
}

}  // namespace

ContentCellProvider::ContentCellProvider(std::shared_ptr<const PublicListViewSource> source)
    : source_(std::move(source)), item_kind_(content_fill::ItemKindOf(source_->catalog_type)) {}

wxString ContentCellProvider::GetText(const RkDataViewRowRef& ref, unsigned col) const {
    return content_fill::ContentCellText(ItemOf(ref), item_kind_, static_cast<int>(col));
}

wxBitmap ContentCellProvider::GetBitmap(const RkDataViewRowRef&, unsigned col) const {
    return col == kContentIcon ? source_->icon : wxBitmap();
}

wxClientData* ContentCellProvider::MakeRowData(const RkDataViewRowRef& ref) const {
    return content_fill::MakeContentRecord(ItemOf(ref), *source_, ref.aux);
}
