// One export run and the items it owns.
#include "data/export_catalog_info.h"

#include "data/export_item_info.h"

ExportCatalogInfo::~ExportCatalogInfo() {
    for (size_t i = 0; i < items.GetCount(); ++i) delete items[i];
    items.Clear();
}
