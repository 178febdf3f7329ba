// The main frame: layout, closing once no worker can post to its windows any more, and
// the answer of an update check.
#include "app/trovel_frame.h"

#include <wx/bitmap.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>

#include "app/trovel_app.h"
#include "data/app_data.h"
#include "data/ids.h"
#include "util/app_util.h"
#include "util/domain_option.h"
#include "util/image_util.h"
#include "util/product_info.h"
#include "util/rk_app_path.h"
#include "window/client/client.h"
#include "window/client/status_bar.h"
#include "window/tool/tool_bar.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TrovelFrame, wxFrame)
    EVT_CLOSE(                                    TrovelFrame::OnClose)
    EVT_THREAD(ids::kSafeClose,                   TrovelFrame::OnSafeClose)
    EVT_COMMAND(wxID_ANY, wxEVT_CHECK_FOR_UPDATE, TrovelFrame::OnCheckForUpdate)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

constexpr int kToolBarHeight = 42;
constexpr int kStatusBarHeight = 30;

}  // namespace

TrovelFrame::TrovelFrame(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                         const wxSize& size)
    : wxFrame(parent, id, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame") {
    TrovelApp& app = wxGetApp();
    auto* sizer = new wxGridBagSizer(0, 0);

    app.tool_bar_ =
        new ToolBar(ImageUtil::GetBitmapResourceP("image/tool/tool_bg.png", wxBITMAP_TYPE_PNG),
                    this, wxID_ANY, wxDefaultPosition, wxSize(-1, kToolBarHeight));
    sizer->Add(app.tool_bar_, wxGBPosition(0, 0), wxGBSpan(1, 1), wxEXPAND, 0);

    auto* client = new Client(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "splitter");
    sizer->Add(client, wxGBPosition(1, 0), wxGBSpan(1, 1), wxEXPAND, 0);

    app.status_bar_ =
        new StatusBar(this, wxID_ANY, wxDefaultPosition, wxSize(-1, kStatusBarHeight));
    const wxBitmap status_bg =
        ImageUtil::GetBitmapResource("image/status/status_bg.png", wxBITMAP_TYPE_PNG);
    app.status_bar_->RkSetBackgroundBitmap(&status_bg);
    sizer->Add(app.status_bar_, wxGBPosition(2, 0), wxGBSpan(1, 1), wxEXPAND, 0);

    sizer->AddGrowableCol(0);
    sizer->AddGrowableRow(1);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Centre(wxBOTH);
}

TrovelFrame::~TrovelFrame() {
    // The children go after this body; whatever they or a late timer look up finds null.
    if (wxTheApp) wxGetApp().ForgetWindow(this);
}

void TrovelFrame::OnClose(wxCloseEvent& event) {
    AppData::RkNextPictureGenerations();  // running thumbnail loaders end
    if (AppData::RkRequestClose()) {
        Destroy();
        return;
    }
    // Deferred: the last worker to end queues 700.
    if (event.CanVeto()) event.Veto();
}

void TrovelFrame::OnSafeClose(wxThreadEvent&) {
    AppData::RkNextPictureGenerations();
    Destroy();
}

void TrovelFrame::OnCheckForUpdate(wxCommandEvent& event) {
    // An answer that arrives while the frame waits to close is no longer asked for.
    if (AppData::IsClosing()) return;
    const wxString alias = RkAppPath::GetWholeProductAlias();
    // The site's text goes into the message as it is: a message box shows plain text.
    const wxString published = event.GetString();
    if (published.empty()) {
        wxMessageBox("Update failed!Please check if the network is available.", alias,
                     wxOK | wxCENTRE, nullptr);
        return;
    }
    const wxString own = ProductInfo::GetVersion();
    if (ProductInfo::CompareVersion(own, published) >= 0) {
        wxMessageBox("This version of " + alias + "(" + own + ") is the latest version.", alias,
                     wxOK | wxCENTRE, nullptr);
        return;
    }
    wxMessageDialog offer(this,
                          "A new version of " + alias + "(" + published +
                              ") is available. Click Yes to open download page.",
                          alias, wxYES_NO | wxCENTRE);
    if (offer.ShowModal() != wxID_YES) return;
    // Read afresh: the download page is whatever option.cfg says now.
    const DomainOption option(RkAppPath::GetUrlFilePath());
    AppUtil::OpenWebPage(option.download_url_);
}
