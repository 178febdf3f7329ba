// Start-up of the application.
#include "app/trovel_app.h"

#include <wx/bitmap.h>
#include <wx/splash.h>

#include "app/app_init.h"
#include "app/trovel_frame.h"
#include "thread/hand_off.h"
#include "util/image_util.h"
#include "util/product_info.h"
#include "window/client/left_pane.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TrovelApp, wxApp)
    EVT_TIMER(0, TrovelApp::OnShowFrame)
wxEND_EVENT_TABLE()
// clang-format on

TrovelApp::TrovelApp() : timer_(this, 0) {}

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
