// The record of one camera-roll or photo list row.
#pragma once

#include <cstdint>

#include <wx/clntdata.h>
#include <wx/string.h>

/// Client data of every picture-list row; owned by its row.
class PictureListViewData : public wxClientData {
public:
    PictureListViewData() = default;
    ~PictureListViewData() override = default;

    /// Size in bytes.
    std::uint64_t size = 0;
    /// Path on the device.
    wxString path;
};
