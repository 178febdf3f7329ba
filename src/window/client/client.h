// The client area of the main frame: a vertical splitter with the left and right panes.
#pragma once

#include <wx/splitter.h>

/// Creates the left pane (left_pane_) and the right pane (right_pane_).
class Client : public wxSplitterWindow {
public:
    Client(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "splitter");
    ~Client() override;

private:
    wxDECLARE_EVENT_TABLE();
};
