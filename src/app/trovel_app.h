// The application object and the window registry through which every window,
// worker and handler finds the main frame, its panes, lists and views.
#pragma once

#include <wx/app.h>
#include <wx/timer.h>

class wxButton;
class wxComboBox;
class RkIconView;
class wxPanel;
class wxProgressDialog;
class wxSplitterWindow;
class wxTreeCtrl;

class DeviceContentView;
class DeviceInfoView;
class LeftPane;
class NoDeviceView;
class RightPane;
class RkDataViewListCtrl;
class StatusBar;
class ToolBar;
class TrovelFrame;

/// Brings the program up: frame hidden behind the splash for 3000 ms, first detection.
class TrovelApp : public wxApp {
public:
    /// How long the splash shows and the frame stays hidden.
    static constexpr int kSplashMilliseconds = 3000;

    TrovelApp();
    ~TrovelApp() override;

    /// The start-up steps in their fixed order; false ends the program before any window.
    bool OnInit() override;
    /// After the event loop: no GUI answers any more, so every worker's wait ends.
    int OnExit() override;
    /// Failed assertions are logged and the operation goes on (the toolkit's default
    /// opens a modal dialog); a handler set with wxSetAssertHandler still comes first.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    /// Forgets `window` and every registered window inside it (its own top-level windows
    /// aside): each registry member that points at one becomes null. Called by the
    /// destructors of the windows the registry knows, while their children still live.
    void ForgetWindow(wxWindow* window);

    // The registry: borrowed pointers, each set by the code that creates the window.
    TrovelFrame* main_frame_ = nullptr;
    ToolBar* tool_bar_ = nullptr;
    LeftPane* left_pane_ = nullptr;
    wxComboBox* selection_combo_box_ = nullptr;
    wxButton* refresh_button_ = nullptr;
    wxTreeCtrl* navigation_tree_ctrl_ = nullptr;
    RightPane* right_pane_ = nullptr;
    NoDeviceView* no_device_view_ = nullptr;
    DeviceInfoView* device_info_view_ = nullptr;
    DeviceContentView* device_content_view_ = nullptr;
    wxSplitterWindow* public_view_ = nullptr;
    wxPanel* filter_panel_ = nullptr;
    RkDataViewListCtrl* genres_filter_list_view_ = nullptr;
    RkDataViewListCtrl* artists_filter_list_view_ = nullptr;
    RkDataViewListCtrl* albums_filter_list_view_ = nullptr;
    RkDataViewListCtrl* public_list_view_ = nullptr;
    RkDataViewListCtrl* camera_roll_list_view_ = nullptr;
    RkIconView* camera_roll_icon_view_ = nullptr;
    RkDataViewListCtrl* photo_list_view_ = nullptr;
    RkIconView* photo_icon_view_ = nullptr;
    StatusBar* status_bar_ = nullptr;
    wxProgressDialog* progress_dialog_ = nullptr;
    /// The one-shot splash timer (id 0).
    wxTimer timer_;

private:
    /// Timer 0: shows the main frame, once.
    void OnShowFrame(wxTimerEvent& event);

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(TrovelApp);
