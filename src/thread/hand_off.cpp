// Worker-to-GUI hand-offs that wait for their own answer.
#include "thread/hand_off.h"

#include <atomic>

namespace {

std::atomic<bool> g_shutting_down{false};

// How often a waiter looks at the shutdown flag. BeginShutdown cannot take every
// hand-off mutex (the GUI thread may hold one inside a handler), so it does not
// signal; the waiters notice on their own within this time. Answers never depend
// on it: they are signalled.
std::atomic<long> g_shutdown_poll_ms{50};

}  // namespace

HandOffResult HandOff::Run(wxMutex& mutex, wxCondition& cond, wxEvtHandler* target, int id,
                           void* payload) {
    return Run(mutex, cond, target, wxThreadEvent(wxEVT_THREAD, id), payload);
}

HandOffResult HandOff::Run(wxMutex& mutex, wxCondition& cond, wxEvtHandler* target,
                           const wxThreadEvent& event, void* payload) {
    if (!target) return HandOffResult::kNoTarget;
    auto ticket = std::make_shared<HandOffTicket>();
    ticket->payload = payload;

    // Held from before the event is queued until the wait releases it, so the
    // handler (which takes it first) cannot answer before this thread waits.
    wxMutexLocker lock(mutex);
    if (IsShuttingDown()) return HandOffResult::kShutDown;
    wxQueueEvent(target, new HandOffEvent(event, ticket));
    while (!ticket->answered) {
        if (IsShuttingDown()) {
            // Under the mutex: a handler that comes later sees it and leaves the payload alone.
            ticket->abandoned = true;
            return HandOffResult::kShutDown;
        }
        cond.WaitTimeout(g_shutdown_poll_ms.load());
    }
    return HandOffResult::kAnswered;
}

void HandOff::BeginShutdown() {
    g_shutting_down.store(true);
}

bool HandOff::IsShuttingDown() {
    return g_shutting_down.load();
}

void HandOff::ResetForTesting() {
    g_shutting_down.store(false);
    g_shutdown_poll_ms.store(50);
}

void HandOff::SetShutdownPollForTesting(long ms) {
    g_shutdown_poll_ms.store(ms);
}

HandOffReply::HandOffReply(wxMutex& mutex, wxCondition& cond, const wxThreadEvent& event)
    : mutex_(mutex), cond_(cond) {
    if (const auto* hand_off = dynamic_cast<const HandOffEvent*>(&event))
        ticket_ = hand_off->ticket();
    mutex_.Lock();
}

HandOffReply::~HandOffReply() {
    if (IsPending()) ticket_->answered = true;
    // Every waiter wakes and looks at its own ticket; the others wait on.
    cond_.Broadcast();
    mutex_.Unlock();
}

bool HandOffReply::IsPending() const {
    return ticket_ && !ticket_->answered && !ticket_->abandoned;
}
