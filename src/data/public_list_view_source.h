// What the rows of one content-list fill share besides their items. The list's rows and the
// saved row copy refer to it with each row's property-list node and group, so that neither
// holds a text of its own.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

/// The kind, type icon and group names of the rows of one fill. Shared and never changed
/// once rows refer to it.
struct PublicListViewSource {
    /// CatalogType of every row (1 to 11).
    int catalog_type = 0;
    /// Column 1 of every row.
    wxBitmap icon;
    /// Names of the book catalogs or playlists; a row's group indexes them (a row of
    /// another category, or past the end, has an empty group name).
    std::vector<wxString> group_names;

    /// The group name of a row of group `group`.
    const wxString& GroupName(size_t group) const {
        static const wxString empty;
        return group < group_names.size() ? group_names[group] : empty;
    }
};
