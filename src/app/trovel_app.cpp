// Start-up of the application.
#include "app/trovel_app.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/splash.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include "app/app_init.h"
#include "app/trovel_frame.h"
#include "thread/hand_off.h"
#include "util/image_util.h"
#include "util/product_info.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_view.h"
#include "window/client/device_content_view.h"
#include "window/client/device_info_view.h"
#include "window/client/left_pane.h"
#include "window/client/no_device_view.h"
#include "window/client/right_pane.h"
#include "window/client/status_bar.h"
#include "window/tool/tool_bar.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TrovelApp, wxApp)
    EVT_TIMER(0, TrovelApp::OnShowFrame)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Every window member of the registry, once.
constexpr auto kRegistry = std::make_tuple(
    &TrovelApp::main_frame_, &TrovelApp::tool_bar_, &TrovelApp::left_pane_,
    &TrovelApp::selection_combo_box_, &TrovelApp::refresh_button_,
    &TrovelApp::navigation_tree_ctrl_, &TrovelApp::right_pane_, &TrovelApp::no_device_view_,
    &TrovelApp::device_info_view_, &TrovelApp::device_content_view_, &TrovelApp::public_view_,
    &TrovelApp::filter_panel_, &TrovelApp::genres_filter_list_view_,
    &TrovelApp::artists_filter_list_view_, &TrovelApp::albums_filter_list_view_,
    &TrovelApp::public_list_view_, &TrovelApp::camera_roll_list_view_,
    &TrovelApp::camera_roll_icon_view_, &TrovelApp::photo_list_view_, &TrovelApp::photo_icon_view_,
    &TrovelApp::status_bar_, &TrovelApp::progress_dialog_);

// `window` and the windows inside it that are not top-level windows of their own. Found
// from the window down, so a registry member that no longer points at a live window is
// never touched.
void CollectWindows(wxWindow* window, std::vector<const wxWindow*>& windows) {
    windows.push_back(window);
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) CollectWindows(child, windows);
}

}  // namespace

TrovelApp::TrovelApp() : timer_(this, 0) {}

void TrovelApp::ForgetWindow(wxWindow* window) {
    if (window == nullptr) return;
    std::vector<const wxWindow*> gone;
    CollectWindows(window, gone);
    std::apply(
        [&](auto... members) {
            auto forget = [&](auto*& member) {
                if (member != nullptr &&
                    std::find(gone.begin(), gone.end(), static_cast<const wxWindow*>(member)) !=
                        gone.end())
                    member = nullptr;
            };
            (forget(this->*members), ...);
        },
        kRegistry);
}

TrovelApp::~TrovelApp() = default;

bool TrovelApp::OnInit() {
    RkInstallDiagnostics();
    InitMacAppConfig();
    if (!wxApp::OnInit()) return false;
    RkRegisterHandlers();
    if (!RkInitSharedState()) return false;

    main_frame_ = new TrovelFrame(nullptr, wxID_ANY, ProductInfo::GetProductAlias(),
                                  wxDefaultPosition, wxDefaultSize);
    main_frame_->Show(false);
    // The update check queues its answer to the top window: make that the frame, whatever
    // other top-level windows come and go.
    SetTopWindow(main_frame_);

    // The toolkit asserts on a splash without a picture; a missing one is no error.
    const wxBitmap splash =
        ImageUtil::GetBitmapResource("image/dialog/loading/loading_bg.png", wxBITMAP_TYPE_PNG);
    if (splash.IsOk()) {
        new wxSplashScreen(splash, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT,
                           kSplashMilliseconds, main_frame_, wxID_ANY, wxDefaultPosition,
                           wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR);
    }

    timer_.SetOwner(this, 0);
    timer_.StartOnce(kSplashMilliseconds);

    if (left_pane_) left_pane_->RkDetectDevice();
    return true;
}

int TrovelApp::OnExit() {
    HandOff::BeginShutdown();
    return wxApp::OnExit();
}

void TrovelApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                                const wxChar* cond, const wxChar* msg) {
    RkLogAssertFailure(file, line, func, cond, msg);
}

void TrovelApp::OnShowFrame(wxTimerEvent&) {
    if (main_frame_) main_frame_->Show(true);
}
