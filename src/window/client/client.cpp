// The splitter: left pane 240 pixels wide, growing at a fifth of the rate of the right.
#include "window/client/client.h"

#include "app/trovel_app.h"
#include "window/client/left_pane.h"
#include "window/client/right_pane.h"

// clang-format off
wxBEGIN_EVENT_TABLE(Client, wxSplitterWindow)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

constexpr int kLeftPaneWidth = 240;
const wxSize kMinimumSize(900, 500);

}  // namespace

Client::Client(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name)
    : wxSplitterWindow(parent, id, pos, size, style, name) {
    TrovelApp& app = wxGetApp();
    app.left_pane_ = new LeftPane(nullptr, this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    app.right_pane_ = new RightPane(nullptr, this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    SplitVertically(app.left_pane_, app.right_pane_, kLeftPaneWidth);
    SetSashGravity(0.2);
    SetMinimumPaneSize(1);
    SetMinSize(kMinimumSize);
}

Client::~Client() = default;
