// The record of one thumbnail in a camera-roll or photo icon view.
#pragma once

#include <cstdint>

#include <wx/string.h>

/// Pointer data of an icon-view item. The view does not own it: whoever deletes
/// the item deletes its record first.
class PictureIconViewData {
public:
    PictureIconViewData() = default;
    virtual ~PictureIconViewData() = default;

    /// The thumbnail loader has handled this item (thumbnail or not).
    bool loaded = false;
    /// Index of this item's own image in the view's normal image list.
    int image_index = 0;
    /// Size in bytes.
    std::uint64_t size = 0;
    /// File name without folder and extension.
    wxString name;
    /// Path on the device.
    wxString path;
};
