// The record of one content-list row: what export and the status hint need.
#pragma once

#include <cstdint>

#include <wx/clntdata.h>
#include <wx/string.h>

/// Client data of every content-list row; owned by its row.
class PublicListViewData : public wxClientData {
public:
    PublicListViewData() = default;
    ~PublicListViewData() override = default;

    /// CatalogType of the row (1 to 11).
    int catalog_type = 0;
    /// Size in bytes; 0 for books.
    std::uint64_t size = 0;
    /// Path on the device.
    wxString path;
    /// Book catalog or playlist name; empty for other categories.
    wxString group_name;
};
