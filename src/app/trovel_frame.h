// The main window: tool bar, client area and status bar in a three-row grid. Its close is
// deferred while a worker (detection, thumbnail loader, update check) still runs; it tells
// the user the answer of an update check.
#pragma once

#include <wx/frame.h>

class wxThreadEvent;

/// Creates the tool bar (tool_bar_), the client area and the status bar (status_bar_).
class TrovelFrame : public wxFrame {
public:
    TrovelFrame(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                const wxSize& size);
    /// Clears the registry entries of every window it held before they go.
    ~TrovelFrame() override;

    /// Every close request: destroys the frame now, or defers until the workers have ended.
    void OnClose(wxCloseEvent& event);
    /// Thread event 700: the last worker of a deferred close has ended.
    void OnSafeClose(wxThreadEvent& event);
    /// wxEVT_CHECK_FOR_UPDATE: tells the user the published version (empty: the check
    /// failed) and, when it is newer, offers to open the download page.
    void OnCheckForUpdate(wxCommandEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
