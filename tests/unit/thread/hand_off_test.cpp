// Worker-to-GUI hand-offs: own answers, no lost signal, a way out at shutdown. The
// "GUI side" is a plain event handler whose queued events the test processes itself.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/init.h>
#include <wx/thread.h>

#include "thread/hand_off.h"

namespace {

using namespace std::chrono_literals;

// Processes the queued events on this thread until `done` holds or `timeout` passes.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        std::this_thread::yield();
    }
    return true;
}

// A worker thread whose result and end can be watched.
struct Worker {
    std::atomic<bool> done{false};
    HandOffResult result = HandOffResult::kNoTarget;
    int answer = 0;
    std::thread thread;

    void Start(wxMutex& mutex, wxCondition& cond, wxEvtHandler* gui, int id) {
        thread = std::thread([this, &mutex, &cond, gui, id] {
            result = HandOff::Run(mutex, cond, gui, id, &answer);
            done = true;
        });
    }
};

class HandOffTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(init_.IsOk()); }
    void TearDown() override { HandOff::ResetForTesting(); }

    // Queued events need an application object; a console one is enough.
    wxInitializer init_;

    wxMutex mutex_;
    wxCondition cond_{mutex_};
    wxEvtHandler gui_;
    // Events kept by the GUI side to be answered later, in an order the test chooses.
    std::vector<std::unique_ptr<wxThreadEvent>> held_;

    void HoldEvents() {
        gui_.Bind(wxEVT_THREAD, [this](wxThreadEvent& event) {
            held_.emplace_back(static_cast<wxThreadEvent*>(event.Clone()));
        });
    }
    void Answer(const wxThreadEvent& event, int value) {
        HandOffReply reply(mutex_, cond_, event);
        ASSERT_TRUE(reply.IsPending());
        *reply.Payload<int>() = value;
    }
};

}  // namespace

TEST_F(HandOffTest, TwoWaitersAnsweredInReverseOrderEachGetTheirOwn) {
    HoldEvents();
    Worker first, second;
    first.Start(mutex_, cond_, &gui_, 205);
    ASSERT_TRUE(PumpUntil([&] { return held_.size() == 1; }));
    second.Start(mutex_, cond_, &gui_, 206);
    ASSERT_TRUE(PumpUntil([&] { return held_.size() == 2; }));
    EXPECT_EQ(held_[0]->GetId(), 205);
    EXPECT_EQ(held_[1]->GetId(), 206);

    // The broadcast for the second wakes the first too, which must go on waiting.
    HandOff::SetShutdownPollForTesting(600000);
    Answer(*held_[1], 22);
    second.thread.join();
    EXPECT_EQ(second.result, HandOffResult::kAnswered);
    EXPECT_EQ(second.answer, 22);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(first.done);

    Answer(*held_[0], 11);
    first.thread.join();
    EXPECT_EQ(first.result, HandOffResult::kAnswered);
    EXPECT_EQ(first.answer, 11);
}

TEST_F(HandOffTest, AnswersGivenAtOnceAreNeverLost) {
    // The GUI side answers every request the moment it sees it, while several
    // workers share one mutex and condition, as loaders of two generations do.
    // Waiters look at the shutdown flag only every ten minutes here, so a lost
    // signal would show as a worker that never finishes.
    HandOff::SetShutdownPollForTesting(600000);
    gui_.Bind(wxEVT_THREAD, [this](wxThreadEvent& event) {
        HandOffReply reply(mutex_, cond_, event);
        if (int* value = reply.Payload<int>()) *value = *value * 2 + event.GetId();
    });
    constexpr int kWorkers = 4;
    constexpr int kRounds = 500;
    std::atomic<int> wrong{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kRounds; ++i) {
                int value = i;
                if (HandOff::Run(mutex_, cond_, &gui_, w, &value) != HandOffResult::kAnswered ||
                    value != i * 2 + w)
                    ++wrong;
            }
            ++finished;
        });
    }
    // This thread is the GUI side. A lost signal would leave a worker waiting for
    // ever: give up after a while and release it through the shutdown path, so the
    // test fails instead of hanging.
    const bool all_finished = PumpUntil([&] { return finished == kWorkers; }, 60s);
    if (!all_finished) {
        HandOff::BeginShutdown();
        wxMutexLocker lock(mutex_);
        cond_.Broadcast();
    }
    for (auto& t : workers) t.join();
    EXPECT_TRUE(all_finished);
    EXPECT_EQ(wrong, 0);
}

TEST_F(HandOffTest, ShutdownReleasesAWaiterAndTheLateHandlerLeavesItsPayloadAlone) {
    HoldEvents();
    Worker worker;
    worker.Start(mutex_, cond_, &gui_, 147);
    ASSERT_TRUE(PumpUntil([&] { return held_.size() == 1; }));
    EXPECT_FALSE(worker.done);

    HandOff::BeginShutdown();
    worker.thread.join();
    EXPECT_EQ(worker.result, HandOffResult::kShutDown);

    // The handler runs after the worker has gone: nothing to answer, nothing to touch.
    HandOffReply reply(mutex_, cond_, *held_[0]);
    EXPECT_FALSE(reply.IsPending());
    EXPECT_EQ(reply.Payload<int>(), nullptr);
}

TEST_F(HandOffTest, NothingIsQueuedDuringShutdownOrWithoutTarget) {
    int events = 0;
    gui_.Bind(wxEVT_THREAD, [&](wxThreadEvent&) { ++events; });
    int payload = 0;
    EXPECT_EQ(HandOff::Run(mutex_, cond_, nullptr, 148, &payload), HandOffResult::kNoTarget);
    HandOff::BeginShutdown();
    EXPECT_TRUE(HandOff::IsShuttingDown());
    EXPECT_EQ(HandOff::Run(mutex_, cond_, &gui_, 148, &payload), HandOffResult::kShutDown);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(events, 0);
}

TEST_F(HandOffTest, PreparedEventKeepsItsIdTextAndNumber) {
    HoldEvents();
    std::thread worker([&] {
        wxThreadEvent event(wxEVT_THREAD, 146);
        event.SetString(wxString::FromUTF8("Exporting 1 of 2 files: \xc3\x9c"));
        event.SetInt(5000);
        HandOff::Run(mutex_, cond_, &gui_, event);
    });
    ASSERT_TRUE(PumpUntil([&] { return held_.size() == 1; }));
    EXPECT_EQ(held_[0]->GetId(), 146);
    EXPECT_EQ(held_[0]->GetEventType(), wxEVT_THREAD);
    EXPECT_EQ(held_[0]->GetString(), wxString::FromUTF8("Exporting 1 of 2 files: \xc3\x9c"));
    EXPECT_EQ(held_[0]->GetInt(), 5000);
    {
        HandOffReply reply(mutex_, cond_, *held_[0]);
        EXPECT_TRUE(reply.IsPending());
        EXPECT_EQ(reply.Payload<int>(), nullptr);  // no payload given
    }
    worker.join();
}

TEST_F(HandOffTest, ReplyToAPlainEventOrTwiceIsHarmless) {
    wxThreadEvent plain(wxEVT_THREAD, 205);
    {
        HandOffReply reply(mutex_, cond_, plain);
        EXPECT_FALSE(reply.IsPending());
    }
    HoldEvents();
    Worker worker;
    worker.Start(mutex_, cond_, &gui_, 207);
    ASSERT_TRUE(PumpUntil([&] { return held_.size() == 1; }));
    Answer(*held_[0], 7);
    worker.thread.join();
    HandOffReply again(mutex_, cond_, *held_[0]);
    EXPECT_FALSE(again.IsPending());
    EXPECT_EQ(worker.answer, 7);
}
