// The getting-started page shown while no device is chosen.
#pragma once

#include <memory>

#include "window/base/rk_skinned_panel.h"

class wxBitmap;

/// A fixed page: title, two pictures and a numbered help text; no behaviour of its own.
class NoDeviceView : public RkSkinnedPanel {
public:
    /// Owns `background` (may be null), which then tiles the page.
    NoDeviceView(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                 const wxSize& size);
    ~NoDeviceView() override;

private:
    wxDECLARE_EVENT_TABLE();

    std::unique_ptr<wxBitmap> background_;
};
