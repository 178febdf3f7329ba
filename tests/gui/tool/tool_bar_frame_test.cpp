// The tool bar inside the real main frame: its menu bar there, the commands switched off
// while a detection runs, and Quit closing the frame.
#include <wx/menu.h>
#include <wx/srchctrl.h>

#include "app/shell_fixture.h"
#include "window/base/rk_button.h"
#include "window/tool/tool_bar.h"

using namespace trovel::test;

namespace {

using ToolBarFrameTest = ShellTest;

// Snapshot of what the user could click at one moment, one flag per group, so a test can compare
// the state during a detection with the state after it.
struct Controls {
    bool buttons;  // all three buttons, which must agree
    bool search;
    bool export_all;
    bool folders;
};

Controls Read(TrovelFrame* frame) {
    ToolBar* tool_bar = wxGetApp().tool_bar_;
    int enabled_buttons = 0;
    for (int id : {ids::kExportButton, ids::kListViewButton, ids::kFilterViewButton}) {
        if (tool_bar->FindWindow(id)->IsThisEnabled()) ++enabled_buttons;
    }
    // A mixed state, such as two of three enabled, records a failure but does not stop the read;
    // `buttons` then comes back false.
    EXPECT_TRUE(enabled_buttons == 0 || enabled_buttons == 3) << enabled_buttons;
    wxMenuBar* bar = frame->GetMenuBar();
    // Each menu flag is true only when all its sampled ids are enabled, so a false one proves just
    // that at least one is off: 102 off with 134 still on gives false.
    return {enabled_buttons == 3, tool_bar->FindWindow(ids::kSearchCtrl)->IsThisEnabled(),
            bar->IsEnabled(102) && bar->IsEnabled(wxID_EXIT) && bar->IsEnabled(134),
            bar->IsEnabled(116) && bar->IsEnabled(126) && bar->IsEnabled(136)};
}

TEST_F(ToolBarFrameTest, DetectionSwitchesTheCommandsOffUntilItEnds) {
    // The delay keeps the detection running long enough for the first `Read` to happen before it
    // ends.
    AddDevice("slow", "Slow Pad", {.init_delay_ms = 1500});
    TrovelFrame* frame = CreateFrame();
    ASSERT_NE(wxGetApp().tool_bar_, nullptr);
    ASSERT_NE(frame->GetMenuBar(), nullptr);

    wxGetApp().left_pane_->RkDetectDevice();
    ASSERT_EQ(DetectingDevice(), 1);
    const Controls during = Read(frame);
    EXPECT_FALSE(during.buttons);
    EXPECT_FALSE(during.search);
    EXPECT_FALSE(during.export_all);
    EXPECT_TRUE(during.folders);

    ASSERT_TRUE(WaitForDetection());
    const Controls after = Read(frame);
    EXPECT_TRUE(after.buttons);
    EXPECT_TRUE(after.search);
    EXPECT_TRUE(after.export_all);
    EXPECT_TRUE(after.folders);
}

TEST_F(ToolBarFrameTest, QuitFromTheMenuClosesTheFrame) {
    TrovelFrame* frame = CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
    quit.SetEventObject(frame);
    EXPECT_TRUE(frame->ProcessWindowEvent(quit));
    // Polls the app's own pointer rather than `frame`, which may no longer be valid once the
    // window has closed.
    EXPECT_TRUE(WaitFor([] { return wxGetApp().main_frame_ == nullptr; }));
}

}  // namespace
