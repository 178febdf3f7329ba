// The update check on a thread of its own, so that a slow or silent site never freezes the
// window: it fetches the update document and queues the answer to the main frame.
#pragma once

#include <memory>

#include <wx/thread.h>

class DomainOption;
class wxEvtHandler;
class wxWindow;

/// Detached; deletes itself when Entry returns. Counted by the close gate from RkStart to
/// the end of Entry.
class DoCheckForUpdate : public wxThread {
public:
    /// Runs the update check of `option` (read on the GUI thread) on a new thread; the
    /// answer reaches the application's top window as wxEVT_CHECK_FOR_UPDATE. Starts nothing
    /// and returns false while the main frame is closing or an earlier check still runs,
    /// whose answer is then the one the user gets. `close_target` (the main frame; may be
    /// null) gets thread event 700 when the check is the last worker of a closing frame.
    static bool RkStart(std::unique_ptr<DomainOption> option, wxEvtHandler* close_target);
    /// Whether a check has started and not yet queued its answer.
    static bool IsRunning();

    ~DoCheckForUpdate() override;

    /// The check; ends the worker's count of the close gate.
    ExitCode Entry() override;

private:
    DoCheckForUpdate(std::unique_ptr<DomainOption> option, wxWindow* top_window,
                     wxEvtHandler* close_target);

    std::unique_ptr<DomainOption> option_;
    wxWindow* top_window_;  // looked up on the GUI thread; kept alive by the close gate
    wxEvtHandler* close_target_;
};
