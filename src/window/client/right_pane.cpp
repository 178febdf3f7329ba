// The right pane and its view switching.
#include "window/client/right_pane.h"

#include <wx/bitmap.h>
#include <wx/sizer.h>

#include "app/trovel_app.h"
#include "window/client/device_content_view.h"
#include "window/client/device_info_view.h"
#include "window/client/no_device_view.h"

// clang-format off
wxBEGIN_EVENT_TABLE(RightPane, RkSkinnedPanel)
wxEND_EVENT_TABLE()
// clang-format on

RightPane::RightPane(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                     const wxSize& size, long style, const wxString& name)
    : RkSkinnedPanel(parent, id, pos, size, style, name), background_(background) {
    RkSetBackgroundBitmap(background_.get());
    TrovelApp& app = wxGetApp();
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    // The view is kept in the application object, not in this class. RkShowView and RkIsShown read
    // all three pointers back from there, so they must be set before either is called.
    app.no_device_view_ =
        new NoDeviceView(nullptr, this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    // Each view has proportion 1, and hidden items take no room in a sizer, so the one that is
    // shown gets the full height above the bottom spacer.
    sizer->Add(app.no_device_view_, 1, wxEXPAND | wxRIGHT, 2);
    app.no_device_view_->Hide();

    app.device_info_view_ =
        new DeviceInfoView(nullptr, this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    sizer->Add(app.device_info_view_, 1, wxEXPAND | wxRIGHT, 2);
    app.device_info_view_->Hide();

    app.device_content_view_ =
        new DeviceContentView(nullptr, this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    sizer->Add(app.device_content_view_, 1, wxEXPAND | wxRIGHT, 2);
    app.device_content_view_->Hide();

    sizer->AddSpacer(5);
    SetSizer(sizer);
}

// The child views are destroyed by the base class after this body has run; NoDeviceView then makes
// its own ForgetWindow call.
RightPane::~RightPane() {
    if (wxTheApp) wxGetApp().ForgetWindow(this);
}

// Hiding all three first means no case needs to know which view was up before. Values from 3 on
// are shifted to the content view's own numbering: RightPaneCameraRollListView, 5, becomes
// sub-view 2.
void RightPane::RkShowView(int view) {
    TrovelApp& app = wxGetApp();
    wxSizer* sizer = GetSizer();
    sizer->Hide(app.device_content_view_);
    sizer->Hide(app.device_info_view_);
    sizer->Hide(app.no_device_view_);
    switch (view) {
    case RightPaneNoDeviceView: sizer->Show(app.no_device_view_); break;
    case RightPaneDeviceInfoView: sizer->Show(app.device_info_view_); break;
    case RightPaneDeviceContentView: sizer->Show(app.device_content_view_); break;
    case RightPanePublicView:
    case RightPaneCameraRollIconView:
    case RightPaneCameraRollListView:
    case RightPanePhotoIconView:
    case RightPanePhotoListView:
        sizer->Show(app.device_content_view_);
        // Laid out before the switch, so that the content view already has its size when it
        // changes sub-view; the return skips the Layout() at the end.
        Layout();
        app.device_content_view_->RkShowView(view - RightPanePublicView);
        return;
    default: return;
    }
    // Showing or hiding a sizer item does not move anything by itself; this call gives the chosen
    // view its place.
    Layout();
}

// Tells which view is selected inside the pane, even if the pane itself is hidden. While a
// sub-view is up, both its own value and RightPaneDeviceContentView give true.
bool RightPane::RkIsShown(int view) {
    TrovelApp& app = wxGetApp();
    wxSizer* sizer = GetSizer();
    switch (view) {
    case RightPaneNoDeviceView: return sizer->IsShown(app.no_device_view_);
    case RightPaneDeviceInfoView: return sizer->IsShown(app.device_info_view_);
    case RightPaneDeviceContentView: return sizer->IsShown(app.device_content_view_);
    case RightPanePublicView:
    case RightPaneCameraRollIconView:
    case RightPaneCameraRollListView:
    case RightPanePhotoIconView:
    case RightPanePhotoListView:
        // The sub-view is asked only while the content view is up, so one still selected behind
        // the device information does not count as shown.
        return sizer->IsShown(app.device_content_view_) &&
               app.device_content_view_->RkIsShown(view - RightPanePublicView);
    default: return false;
    }
}
