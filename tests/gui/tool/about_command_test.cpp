// The About command from the main frame's menu: the box over the frame with the theme's
// picture, and the workers' events held back while it is open.
#include <functional>
#include <thread>
#include <utility>

#include <wx/testing.h>

#include "app/shell_fixture.h"
#include "util/image_util.h"
#include "window/dialog/about_dialog.h"

using namespace trovel::test;

namespace {

/// The about box's expectation for wxTEST_DIALOG: runs `look` while the box is "open",
/// then ends it with OK.
class ExpectAbout : public wxExpectModalBase<AboutDialog, ExpectAbout> {
public:
    explicit ExpectAbout(std::function<void(AboutDialog*)> look) : look_(std::move(look)) {}

protected:
    int OnInvoked(AboutDialog* dialog) const override {
        look_(dialog);
        return wxID_OK;
    }

private:
    std::function<void(AboutDialog*)> look_;
};

using AboutCommandTest = ShellTest;

TEST_F(AboutCommandTest, BoxOverTheFrameHoldsWorkerEventsUntilItCloses) {
    TrovelFrame* frame = CreateFrame();
    frame->SetSize(wxRect(40, 30, 1000, 700));
    const wxBitmap background =
        ImageUtil::GetBitmapResource("image/dialog/about/about_bg.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(background.IsOk());

    // A worker's event, queued as the export worker queues its events to the tool bar.
    int handled = 0;
    wxEvtHandler sink;
    sink.Bind(wxEVT_THREAD, [&](wxThreadEvent&) { ++handled; });
    int handled_while_open = -1;

    wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
    about.SetEventObject(frame);
    wxTEST_DIALOG(
        EXPECT_TRUE(frame->ProcessWindowEvent(about)), ExpectAbout([&](AboutDialog* dialog) {
            EXPECT_EQ(dialog->GetParent(), frame);
            EXPECT_EQ(dialog->GetTitle(), "About");
            EXPECT_EQ(dialog->GetClientSize(), background.GetSize());
            const wxPoint centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
            const wxPoint frame_centre =
                frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
            EXPECT_LE(std::abs(centre.x - frame_centre.x), 1);
            EXPECT_LE(std::abs(centre.y - frame_centre.y), 1);

            std::thread worker([&] { sink.QueueEvent(new wxThreadEvent(wxEVT_THREAD, 999)); });
            worker.join();
            // The event loop runs meanwhile, as in the box's own loop.
            Pump(std::chrono::milliseconds(200));
            handled_while_open = handled;
        }));
    EXPECT_EQ(handled_while_open, 0);
    EXPECT_TRUE(WaitFor([&] { return handled == 1; }));
    Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(handled, 1);
}

}  // namespace
