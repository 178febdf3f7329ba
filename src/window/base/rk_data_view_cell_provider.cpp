// Defaults of the cell provider: no bitmaps and no records.
#include "window/base/rk_data_view_cell_provider.h"

RkDataViewCellProvider::~RkDataViewCellProvider() = default;

wxBitmap RkDataViewCellProvider::GetBitmap(const RkDataViewRowRef&, unsigned) const {
    return wxBitmap();
}

wxClientData* RkDataViewCellProvider::MakeRowData(const RkDataViewRowRef&) const {
    return nullptr;
}
