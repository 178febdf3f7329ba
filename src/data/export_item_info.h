// One item of an export run: where it is on the device, its group and its title.
#pragma once

#include <wx/string.h>

/// What the worker needs to copy one item; the builders fill it.
class ExportItemInfo {
public:
    ExportItemInfo() = default;
    ExportItemInfo(const wxString& item_path, const wxString& item_group,
                   const wxString& item_title)
        : path(item_path), group_name(item_group), title(item_title) {}
    virtual ~ExportItemInfo() = default;

    /// Path on the device; for a book the device folder whose name ends in ".epub".
    wxString path;
    /// Book catalog or playlist name, empty for every other item; names the sub-folder.
    wxString group_name;
    /// The item's title; the base of the target file name.
    wxString title;
};
