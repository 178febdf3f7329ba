// Counts what reaches the toolkit's log while it lives, so a test can tell that a failure
// stayed quiet (the default log target would open a dialog). Messages logged by other
// threads are counted once the main thread flushes them, which Count does.
#pragma once

#include <wx/log.h>

namespace trovel::test {

class LogRecorder : public wxLog {
public:
    LogRecorder() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(previous_); }

    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    /// The messages logged so far; call on the main thread.
    int Count() {
        wxLog::FlushActive();
        return count_;
    }

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count_; }

private:
    wxLog* previous_;
    int count_ = 0;
};

}  // namespace trovel::test
