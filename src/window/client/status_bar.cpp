// The status strip: a 10-pixel indent, then one vertically centred line of text.
#include "window/client/status_bar.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/trovel_app.h"

// clang-format off
wxBEGIN_EVENT_TABLE(StatusBar, RkSkinnedPanel)
wxEND_EVENT_TABLE()
// clang-format on

StatusBar::StatusBar(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : RkSkinnedPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    status_text_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    0, "staticText");
    status_text_->SetFont(wxFont(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                 false, wxEmptyString));
    sizer->AddSpacer(10);
    // With proportion 0 the label keeps the width of its text instead of filling the strip.
    sizer->Add(status_text_, 0, wxALIGN_CENTER_VERTICAL, 0);
    SetSizer(sizer);
}

StatusBar::~StatusBar() {
    if (wxTheApp) wxGetApp().ForgetWindow(this);
}

// SetLabelText escapes mnemonics, so "A & B" keeps its ampersand, which SetLabel would take as a
// shortcut marker. The layout afterwards fits the label to the new text's size and centres it
// again.
void StatusBar::RkSetStatusText(const wxString& text) {
    status_text_->SetLabelText(text);
    Layout();
}
