// The main frame's layout and the right pane's view switching.
#include <wx/button.h>

#include "shell_fixture.h"
#include "window/client/client.h"
#include "window/client/device_content_view.h"
#include "window/client/no_device_view.h"
#include "window/client/right_pane.h"
#include "window/client/status_bar.h"
#include "window/tool/tool_bar.h"

using namespace trovel::test;

using MainFrameTest = ShellTest;

TEST_F(MainFrameTest, RowsAndPanesHaveTheirSizes) {
    TrovelFrame* frame = CreateFrame();
    // Sizes are settled only once the frame is shown and its layout events are handled, so show
    // it, wait for the left pane to get a width and pump a little longer.
    frame->Show();
    TrovelApp& app = wxGetApp();
    ASSERT_TRUE(WaitFor([&] { return app.left_pane_->GetSize().x > 0; }));
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(app.tool_bar_->GetSize().y, 42);
    EXPECT_EQ(app.status_bar_->GetSize().y, 30);
    EXPECT_EQ(app.left_pane_->GetSize().x, 240);
    auto* client = dynamic_cast<Client*>(app.left_pane_->GetParent());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->GetMinSize(), wxSize(900, 500));
    EXPECT_EQ(client->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(client->GetWindow2(), app.right_pane_);
    // The three rows stack without gaps and fill the client area.
    EXPECT_EQ(client->GetPosition().y, 42);
    EXPECT_EQ(app.status_bar_->GetPosition().y, client->GetPosition().y + client->GetSize().y);
    // GetBottom is the last row inside the rectangle, so one is added to get the edge: with the 30
    // pixel bar at y 570 it returns 599, and the client height is 600.
    EXPECT_EQ(app.status_bar_->GetRect().GetBottom() + 1, frame->GetClientSize().y);
    const wxSize min_client = frame->GetMinClientSize();
    EXPECT_GE(min_client.x, 900);
    // The splitter's minimum height plus the tool bar and the status bar: 572.
    EXPECT_GE(min_client.y, 500 + 42 + 30);
    // Every registry entry the frame's windows own is set.
    EXPECT_NE(app.selection_combo_box_, nullptr);
    EXPECT_NE(app.refresh_button_, nullptr);
    EXPECT_NE(app.navigation_tree_ctrl_, nullptr);
    EXPECT_NE(app.no_device_view_, nullptr);
    EXPECT_NE(app.device_info_view_, nullptr);
    EXPECT_NE(app.device_content_view_, nullptr);
    EXPECT_EQ(app.refresh_button_->GetLabel(), "Refresh");
}

TEST_F(MainFrameTest, RegistryIsEmptiedWhenTheFrameGoes) {
    CreateFrame();
    // The members are plain pointers, which do not become null by themselves when a window is
    // destroyed, so they have to be cleared as the windows go.
    ASSERT_TRUE(CloseAndWait());
    TrovelApp& app = wxGetApp();
    EXPECT_EQ(app.tool_bar_, nullptr);
    EXPECT_EQ(app.left_pane_, nullptr);
    EXPECT_EQ(app.right_pane_, nullptr);
    EXPECT_EQ(app.status_bar_, nullptr);
    EXPECT_EQ(app.selection_combo_box_, nullptr);
}

TEST_F(MainFrameTest, ADestroyedViewIsForgottenWithTheWindowsInsideItOnly) {
    CreateFrame();
    TrovelApp& app = wxGetApp();
    ASSERT_NE(app.public_list_view_, nullptr);
    // Deleting a window destroys its children within the same call, so the entries of the nested
    // windows have to be null as soon as this statement ends, without any event.
    delete app.device_content_view_;
    // The pack lets pointers of different types share one check, which is true only if all of them
    // are null.
    auto none = [](auto*... members) { return ((members == nullptr) && ...); };
    EXPECT_TRUE(none(app.device_content_view_, app.public_view_, app.filter_panel_,
                     app.genres_filter_list_view_, app.artists_filter_list_view_,
                     app.albums_filter_list_view_, app.public_list_view_,
                     app.camera_roll_list_view_, app.camera_roll_icon_view_, app.photo_list_view_,
                     app.photo_icon_view_));
    // Its siblings and ancestors stay known.
    EXPECT_NE(app.right_pane_, nullptr);
    EXPECT_NE(app.device_info_view_, nullptr);
    EXPECT_NE(app.navigation_tree_ctrl_, nullptr);
    EXPECT_NE(app.tool_bar_, nullptr);
    EXPECT_NE(app.main_frame_, nullptr);

    // The same rule on the other side: the chooser, Refresh and the tree live in the left pane,
    // the status bar does not.
    delete app.left_pane_;
    EXPECT_EQ(app.left_pane_, nullptr);
    EXPECT_EQ(app.selection_combo_box_, nullptr);
    EXPECT_EQ(app.refresh_button_, nullptr);
    EXPECT_EQ(app.navigation_tree_ctrl_, nullptr);
    EXPECT_NE(app.status_bar_, nullptr);
}

TEST_F(MainFrameTest, RightPaneShowsOneViewAtATime) {
    CreateFrame()->Show();
    TrovelApp& app = wxGetApp();
    RightPane* pane = app.right_pane_;
    // All three hidden until the first detection.
    for (int view = 0; view <= 7; ++view) EXPECT_FALSE(pane->RkIsShown(view)) << view;

    pane->RkShowView(RightPaneNoDeviceView);
    EXPECT_TRUE(pane->RkIsShown(RightPaneNoDeviceView));
    EXPECT_TRUE(app.no_device_view_->IsShown());
    pane->RkShowView(RightPaneDeviceInfoView);
    EXPECT_TRUE(pane->RkIsShown(RightPaneDeviceInfoView));
    EXPECT_FALSE(pane->RkIsShown(RightPaneNoDeviceView));

    // These views live inside the content view, so two answers are true at once: the one for the
    // container and the one for the view itself.
    for (int view = RightPanePublicView; view <= RightPanePhotoListView; ++view) {
        pane->RkShowView(view);
        EXPECT_TRUE(pane->RkIsShown(RightPaneDeviceContentView)) << view;
        EXPECT_TRUE(pane->RkIsShown(view)) << view;
        // The content view numbers its own views from 0, so the pane's number is shifted by
        // RightPanePublicView.
        EXPECT_TRUE(app.device_content_view_->RkIsShown(view - RightPanePublicView)) << view;
        for (int other = RightPanePublicView; other <= RightPanePhotoListView; ++other)
            if (other != view) {
                EXPECT_FALSE(pane->RkIsShown(other)) << view << " " << other;
            }
    }

    // 8 is past the last view. Asking for it hides the view shown before instead of keeping it.
    pane->RkShowView(8);
    for (int view = 0; view <= 2; ++view) EXPECT_FALSE(pane->RkIsShown(view)) << view;
    for (int view : {-1, 8, 1000}) EXPECT_FALSE(pane->RkIsShown(view)) << view;
}
