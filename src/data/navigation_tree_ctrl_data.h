// The record of one navigation-tree item.
#pragma once

#include <cstdint>

#include <plist/plist.h>
#include <wx/treebase.h>

/// Data of every navigation-tree item; owned by the tree.
class NavigationTreeCtrlData : public wxTreeItemData {
public:
    NavigationTreeCtrlData() = default;
    NavigationTreeCtrlData(std::uint32_t count, int type, plist_t node)
        : item_count(count), catalog_type(type), list_node(node) {}
    ~NavigationTreeCtrlData() override = default;

    /// The count shown in the label; 0 for the root.
    std::uint32_t item_count = 0;
    /// CatalogType: 0 the device root, 1 to 13 the categories, catalogs and playlists.
    int catalog_type = 0;
    /// The info dictionary, category list, book or playlist array, or one catalog or playlist.
    plist_t list_node = nullptr;
};
