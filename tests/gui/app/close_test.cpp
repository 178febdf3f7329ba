// Closing the main frame: at once when no worker runs, deferred while a detection runs,
// and never with a detection thread still alive.
#include <thread>

#include <wx/button.h>

#include "shell_fixture.h"
#include "window/client/status_bar.h"

using namespace trovel::test;

namespace {

// What the frame looked like when thread event 700 reached it.
struct SafeCloseSeen {
    int count = 0;
    int live_workers = -1;
    size_t chooser_entries = 0;
    bool refresh_enabled = true;
};

void WatchSafeClose(TrovelFrame* frame, SafeCloseSeen* seen) {
    frame->Bind(wxEVT_THREAD, [seen](wxThreadEvent& e) {
        if (e.GetId() == ids::kSafeClose) {
            TrovelApp& app = wxGetApp();
            ++seen->count;
            {
                wxMutexLocker lock(AppData::detecting_device_lock_);
                seen->live_workers = AppData::live_workers_;
            }
            seen->chooser_entries = app.selection_combo_box_->GetCount();
            seen->refresh_enabled = app.refresh_button_->IsEnabled();
        }
        e.Skip();
    });
}

}  // namespace

using CloseTest = ShellTest;

TEST_F(CloseTest, CloseWithoutDetectionDestroysTheFrameAtOnce) {
    TrovelFrame* frame = CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    const int generation = AppData::load_photo_picture_count_;
    frame->Close();
    // Before any event is handled the frame is already on its way out: a deferred close
    // would leave it waiting for a worker instead.
    EXPECT_TRUE(wxGetApp().main_frame_ == nullptr || wxPendingDelete.Member(frame) ||
                frame->IsBeingDeleted());
    EXPECT_EQ(AppData::load_photo_picture_count_, generation + 1);
    EXPECT_TRUE(WaitFor([] { return wxGetApp().main_frame_ == nullptr; }));
}

TEST_F(CloseTest, CloseDuringASlowDetectionWaitsForItsEnd) {
    AddDevice("slow", "Slow Pad", {.init_delay_ms = 1500});
    TrovelFrame* frame = CreateFrame();
    SafeCloseSeen seen;
    WatchSafeClose(frame, &seen);
    wxGetApp().left_pane_->RkDetectDevice();

    frame->Close();
    frame->Close();  // a second request changes nothing
    EXPECT_EQ(DetectingDevice(), 2);
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(wxGetApp().main_frame_, frame);
    EXPECT_EQ(LiveWorkers(), 1);

    ASSERT_TRUE(
        WaitFor([] { return wxGetApp().main_frame_ == nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.live_workers, 0);
    // The end of the detection filled nothing and unlocked nothing.
    EXPECT_EQ(seen.chooser_entries, 0u);
    EXPECT_FALSE(seen.refresh_enabled);
}

TEST_F(CloseTest, EndOfDetectionQueuedBeforeACloseDoesNothing) {
    AddDevice("pad", "Pad");
    CreateFrame();
    bool chosen = false;
    wxGetApp().left_pane_->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) {
        chosen = true;
        e.Skip();
    });
    wxGetApp().left_pane_->RkDetectDevice();
    // Let the thread end without handling its events, then close.
    for (int i = 0; i < 2000 && LiveWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(LiveWorkers(), 0);
    wxGetApp().main_frame_->Close();
    EXPECT_TRUE(WaitFor([] { return wxGetApp().main_frame_ == nullptr; }));
    EXPECT_FALSE(chosen);
}

TEST_F(CloseTest, RefreshRightAfterADetectionKeepsTheFrameUntilTheNewOneEnds) {
    AddDevice("pad", "Pad", {.init_delay_ms = 50});
    TrovelFrame* frame = CreateFrame();
    SafeCloseSeen seen;
    WatchSafeClose(frame, &seen);
    int rounds = 0;
    // As soon as a detection's end is handled: Refresh, and a few rounds later, close.
    wxGetApp().left_pane_->Bind(wxEVT_THREAD, [&](wxThreadEvent& e) {
        e.Skip();
        if (e.GetId() != ids::kDetectionFinished) return;
        wxGetApp().left_pane_->CallAfter([&] {
            TrovelApp& app = wxGetApp();
            if (!app.left_pane_ || rounds >= 5) return;
            app.left_pane_->RkDetectDevice();
            if (++rounds == 5) app.main_frame_->Close();
        });
    });
    wxGetApp().left_pane_->RkDetectDevice();
    ASSERT_TRUE(
        WaitFor([] { return wxGetApp().main_frame_ == nullptr; }, std::chrono::seconds(30)));
    EXPECT_EQ(rounds, 5);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.live_workers, 0);
}

TEST_F(CloseTest, RefreshDuringADeferredCloseStartsNothing) {
    AddDevice("slow", "Slow Pad", {.init_delay_ms = 800});
    TrovelFrame* frame = CreateFrame();
    wxGetApp().left_pane_->RkDetectDevice();
    frame->Close();
    wxGetApp().left_pane_->RkDetectDevice();
    EXPECT_EQ(LiveWorkers(), 1);
    EXPECT_TRUE(
        WaitFor([] { return wxGetApp().main_frame_ == nullptr; }, std::chrono::seconds(20)));
}

TEST_F(CloseTest, NoWarningForADeviceThatFailsWhileTheFrameCloses) {
    AddDevice("locked", "Locked Pad", {.init_result = 4, .init_delay_ms = 600});
    DialogRecorder boxes;
    TrovelFrame* frame = CreateFrame();
    wxGetApp().left_pane_->RkDetectDevice();
    frame->Close();
    ASSERT_TRUE(
        WaitFor([] { return wxGetApp().main_frame_ == nullptr; }, std::chrono::seconds(20)));
    EXPECT_TRUE(boxes.shown().empty());
}
