// One request of a thumbnail loader to the left pane and the pane's answer to it.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

/// Made by the loader for each pass of its loop. The left pane reads and writes it only
/// inside its handlers of thread events 205 to 208, while the loader waits for that very
/// hand-off, and keeps nothing of it afterwards.
class LoadPictureInfo {
public:
    LoadPictureInfo() = default;
    virtual ~LoadPictureInfo() = default;

    /// Left pane: every item of the icon view is handled; the loader ends.
    bool all_loaded = false;
    /// Left pane: no picture to load this time; the loader asks again.
    bool no_item = false;
    /// Loader: `thumbnail` holds a valid thumbnail.
    bool loaded_ok = false;
    /// Loader: its generation, for the left pane to compare.
    int generation = 0;
    /// Left pane: the icon-view item to load.
    int index = 0;
    /// Left pane: that item's path on the device.
    wxString path;
    /// Loader: the thumbnail as an image; the GUI thread makes bitmaps of it.
    wxImage thumbnail;
};
