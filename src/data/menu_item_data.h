// The user data of a navigation pop-up's "Export Selected" binding.
#pragma once

#include <plist/plist.h>
#include <wx/object.h>

/// Carries the right-clicked book catalog or playlist; owned by the menu's binding.
class MenuItemData : public wxObject {
public:
    explicit MenuItemData(plist_t node = nullptr) : list_node(node) {}
    ~MenuItemData() override = default;

    /// The book-catalog or playlist dictionary.
    plist_t list_node = nullptr;
};
