// The update check's worker. One check at a time: a second Check for Update while one
// runs would only ask the same site the same question and show a second answer.
#include "thread/do_check_for_update.h"

#include <atomic>

#include <wx/app.h>

#include "data/app_data.h"
#include "util/domain_option.h"

namespace {

// Set on the GUI thread when a check starts, cleared by the worker once its answer is
// queued.
std::atomic<bool> g_running{false};

}  // namespace

bool DoCheckForUpdate::RkStart(std::unique_ptr<DomainOption> option, wxEvtHandler* close_target) {
    wxCHECK_MSG(option != nullptr, false, "DoCheckForUpdate::RkStart():option != NULL failed");
    if (g_running.exchange(true)) return false;
    // Counted before it runs, so that a close of the frame waits for its end.
    if (!AppData::RkBeginWorker()) {
        g_running = false;
        return false;
    }
    // The top window is looked up here: the lookup reads the toolkit's window lists, which
    // only the GUI thread may touch.
    auto* thread = new DoCheckForUpdate(std::move(option), wxTheApp->GetTopWindow(), close_target);
    if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR) {
        // A detached thread that never ran must be deleted by its creator.
        delete thread;
        g_running = false;
        AppData::RkEndWorker(close_target);
        return false;
    }
    return true;
}

bool DoCheckForUpdate::IsRunning() {
    return g_running;
}

DoCheckForUpdate::DoCheckForUpdate(std::unique_ptr<DomainOption> option, wxWindow* top_window,
                                   wxEvtHandler* close_target)
    : wxThread(wxTHREAD_DETACHED),
      option_(std::move(option)),
      top_window_(top_window),
      close_target_(close_target) {}

DoCheckForUpdate::~DoCheckForUpdate() = default;

wxThread::ExitCode DoCheckForUpdate::Entry() {
    // Returns once the answer is queued; the frame cannot be destroyed before that, as this
    // worker holds the close gate open until its last line.
    option_->StartCheckVersionNoForUpdate(top_window_);
    option_.reset();
    g_running = false;
    AppData::RkEndWorker(close_target_);
    return 0;
}
