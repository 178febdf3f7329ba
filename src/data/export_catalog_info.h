// One export run: what is exported, into which folder, and the items in order.
#pragma once

#include <wx/string.h>

#include "data/export_item_list.h"

/// Owns its items: the destructor deletes every one of them.
class ExportCatalogInfo {
public:
    ExportCatalogInfo() = default;
    explicit ExportCatalogInfo(int type) : catalog_type(type) {}
    virtual ~ExportCatalogInfo();

    ExportCatalogInfo(const ExportCatalogInfo&) = delete;
    ExportCatalogInfo& operator=(const ExportCatalogInfo&) = delete;

    /// CatalogType of the run; selects the export folder.
    int catalog_type = 0;
    /// The run's export folder, set just before the worker starts.
    wxString folder;
    /// The items in export order, owned by this record.
    ExportItemList items;
};
