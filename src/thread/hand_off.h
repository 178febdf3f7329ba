// The one way a worker thread hands a request to the GUI thread and waits for the
// answer. The worker queues a thread event that carries a ticket; the GUI handler of
// that event answers through a HandOffReply, which marks the ticket answered under the
// mutex and wakes every waiter. Each worker waits for its own ticket only, so a wake-up
// meant for another worker (of another generation, sharing the same condition) or a
// spurious one does not end its wait, and an answer given at once is never lost.
// Every wait also ends when the program shuts down.
//
// Worker:
//     FileExistData data{...};
//     if (HandOff::Run(AppData::show_file_exist_dialog_lock_,
//                      AppData::show_file_exist_dialog_cond_, tool_bar, ids::kFileExists,
//                      &data) == HandOffResult::kAnswered) use(data.answer);
// GUI handler (EVT_THREAD(ids::kFileExists, ToolBar::OnFileExists)):
//     HandOffReply reply(AppData::show_file_exist_dialog_lock_,
//                        AppData::show_file_exist_dialog_cond_, event);
//     if (FileExistData* data = reply.Payload<FileExistData>()) data->answer = ...;
//
// Rule for every GUI handler of a hand-off: construct the HandOffReply FIRST, before
// any other check. A handler that sees the program closing or a changed generation
// still constructs the reply, then returns and leaves the payload alone; the reply's
// destruction answers the worker. A handler that returned before constructing the
// reply would leave the worker waiting, and a deferred close, which waits for that
// worker, would never end.
#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/thread.h>

/// How a hand-off ended for the worker.
enum class HandOffResult {
    kAnswered,  ///< the GUI handler answered; the payload holds its answer
    kNoTarget,  ///< no window to ask: nothing was queued and nothing waited
    kShutDown,  ///< the program shuts down: the GUI will not touch the payload any more
};

/// The shared state of one request: written only under the hand-off's mutex.
struct HandOffTicket {
    void* payload = nullptr;
    bool answered = false;   ///< set by the GUI side
    bool abandoned = false;  ///< set by a worker that stopped waiting at shutdown
};

/// The thread event (wxEVT_THREAD, with the request's id) that a hand-off queues.
class HandOffEvent : public wxThreadEvent {
public:
    HandOffEvent(const wxThreadEvent& prototype, std::shared_ptr<HandOffTicket> ticket)
        : wxThreadEvent(prototype), ticket_(std::move(ticket)) {}

    wxEvent* Clone() const override { return new HandOffEvent(*this, ticket_); }

    const std::shared_ptr<HandOffTicket>& ticket() const { return ticket_; }

private:
    std::shared_ptr<HandOffTicket> ticket_;
};

class HandOff {
public:
    /// Worker side: queues wxEVT_THREAD with `id` to `target` and waits until the GUI
    /// answers (or shutdown). `cond` must be bound to `mutex`; the caller must not hold
    /// `mutex`. `payload` stays the caller's; the GUI reaches it only while the worker
    /// waits. A null `target` returns kNoTarget at once.
    static HandOffResult Run(wxMutex& mutex, wxCondition& cond, wxEvtHandler* target, int id,
                             void* payload = nullptr);
    /// The same with a prepared event (its id, string and integer are kept), e.g. the
    /// item text of 146 or the progress value of 148.
    static HandOffResult Run(wxMutex& mutex, wxCondition& cond, wxEvtHandler* target,
                             const wxThreadEvent& event, void* payload = nullptr);

    /// Ends every current wait (within a fraction of a second) and makes later
    /// hand-offs return kShutDown without queueing anything. For the end of the program.
    static void BeginShutdown();
    /// Whether BeginShutdown was called.
    static bool IsShuttingDown();
    /// Tests only: lets hand-offs wait again after BeginShutdown, with the usual poll.
    static void ResetForTesting();
    /// Tests only: how often a waiter looks at the shutdown flag (50 ms by default).
    static void SetShutdownPollForTesting(long ms);
};

/// GUI side: construct it in the handler of a hand-off's thread event. It takes the
/// mutex (which succeeds once the worker waits); do the work and write the answer into
/// Payload() while it lives; its destruction marks the request answered, wakes the
/// waiting workers and releases the mutex.
class HandOffReply {
public:
    HandOffReply(wxMutex& mutex, wxCondition& cond, const wxThreadEvent& event);
    ~HandOffReply();

    HandOffReply(const HandOffReply&) = delete;
    HandOffReply& operator=(const HandOffReply&) = delete;

    /// True while a worker waits for this answer; false for an event that is not a
    /// hand-off, one already answered, or one abandoned at shutdown.
    bool IsPending() const;
    /// The worker's payload, or null when the request is not pending (never touch a
    /// payload of a worker that has stopped waiting).
    template <class T>
    T* Payload() const {
        return IsPending() ? static_cast<T*>(ticket_->payload) : nullptr;
    }

private:
    wxMutex& mutex_;
    wxCondition& cond_;
    std::shared_ptr<HandOffTicket> ticket_;
};
