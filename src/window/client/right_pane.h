// The right side of the client area: stacks the getting-started, device-information and
// content views and shows one of them at a time.
#pragma once

#include <memory>

#include "window/base/rk_skinned_panel.h"

class wxBitmap;

/// What the right pane shows; 3 to 7 are the content view showing sub-view value - 3.
enum RightPaneView {
    RightPaneNoDeviceView = 0,
    RightPaneDeviceInfoView = 1,
    RightPaneDeviceContentView = 2,
    RightPanePublicView = 3,
    RightPaneCameraRollIconView = 4,
    RightPaneCameraRollListView = 5,
    RightPanePhotoIconView = 6,
    RightPanePhotoListView = 7,
};

/// Creates the three views (registered as no_device_view_, device_info_view_ and
/// device_content_view_), all hidden at first.
class RightPane : public RkSkinnedPanel {
public:
    /// Owns `background` (may be null).
    RightPane(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
              const wxSize& size, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
              const wxString& name = "panel");
    ~RightPane() override;

    /// Hides the three views and shows the one `view` names (a RightPaneView); any other
    /// value leaves all three hidden.
    void RkShowView(int view);
    /// Whether `view` (a RightPaneView) is what the pane shows; false outside 0 to 7.
    bool RkIsShown(int view);

private:
    wxDECLARE_EVENT_TABLE();

    std::unique_ptr<wxBitmap> background_;
};
