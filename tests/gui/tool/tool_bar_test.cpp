// The tool bar's own controls: buttons from the theme with their tips and places, the
// search control, and the enabling helpers that a detection uses.
#include <functional>
#include <utility>

#include <wx/srchctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "data/ids.h"
#include "gui_test.h"
#include "window/base/rk_button.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/tool/tool_bar.h"

namespace {

using trovel::test::GuiTest;
using trovel::test::Pump;

// Checks a real tool bar on the test frame from the outside: controls are looked up by window id,
// then their looks, geometry, enabled state, events and focus are compared with what users should
// meet. SetUp fixes the size at 1000 by 42 and lays the bar out, and the placement test counts on
// those numbers. Events are either handed straight to a button or made with a simulated mouse,
// which needs a shown frame and time for the event loop. The last test builds its own frame, so
// that it can watch the whole destruction.
class ToolBarTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        tool_bar_ = new ToolBar(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
        tool_bar_->SetSize(0, 0, 1000, 42);
        tool_bar_->Layout();
    }

    // Gives null both when no child has the id and when the child is of another class.
    RkButton* Button(int id) const { return wxDynamicCast(tool_bar_->FindWindow(id), RkButton); }
    wxSearchCtrl* Search() const {
        return wxDynamicCast(tool_bar_->FindWindow(ids::kSearchCtrl), wxSearchCtrl);
    }

    ToolBar* tool_bar_ = nullptr;
};

TEST_F(ToolBarTest, ButtonsComeFromTheThemeWithTheirTips) {
    const std::pair<int, const char*> buttons[] = {
        {ids::kExportButton, "Export Checked"},
        {ids::kListViewButton, "List View"},
        {ids::kFilterViewButton, "Filter View"},
    };
    for (const auto& [id, tip] : buttons) {
        SCOPED_TRACE(tip);
        RkButton* button = Button(id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetToolTipText(), tip);
        // The face sets the size; a hover look exists for each.
        EXPECT_GT(button->GetSize().x, 0);
        EXPECT_EQ(button->GetSize(), button->GetBestSize());
        // The event is handed over directly, so the frame need not be shown nor the pointer moved.
        wxMouseEvent enter(wxEVT_ENTER_WINDOW);
        button->ProcessWindowEvent(enter);
        ASSERT_NE(button->RkGetOverlay(), nullptr);
        EXPECT_TRUE(button->RkGetOverlay()->IsOk());
    }
}

TEST_F(ToolBarTest, ControlsSitInTheirPlaces) {
    RkButton* exporter = Button(ids::kExportButton);
    RkButton* list = Button(ids::kListViewButton);
    RkButton* filter = Button(ids::kFilterViewButton);
    wxSearchCtrl* search = Search();
    ASSERT_TRUE(exporter && list && filter && search);

    EXPECT_EQ(exporter->GetPosition().x, 50);
    // GetRight is the last pixel inside the rectangle, hence the + 1. A button 40 wide at x = 50
    // covers 50 to 89, so the next control would start at 89 + 1 + 80 = 170.
    EXPECT_EQ(list->GetPosition().x, exporter->GetRect().GetRight() + 1 + 80);
    // List View and Filter View touch.
    EXPECT_EQ(filter->GetPosition().x, list->GetRect().GetRight() + 1);
    // The search control keeps 10 pixels to the right edge, whatever the width.
    EXPECT_EQ(search->GetRect().GetRight() + 1, 1000 - 10);
    for (wxWindow* control : {static_cast<wxWindow*>(exporter), static_cast<wxWindow*>(list),
                              static_cast<wxWindow*>(filter)}) {
        // One pixel of tolerance covers the rounding of an odd remainder: with a height of 31, (42
        // - 31) / 2 is 5, while 6 is just as well centred.
        EXPECT_NEAR(control->GetPosition().y, (42 - control->GetSize().y) / 2, 1);
    }
    EXPECT_TRUE(search->GetValue().empty());
    EXPECT_TRUE(search->IsSearchButtonVisible());
    // GTK shows the cancel button only while there is text to clear.
    search->ChangeValue("x");
    EXPECT_TRUE(search->IsCancelButtonVisible());
    // ChangeValue, unlike SetValue, sends no text event, so filling and clearing the field starts
    // no search handler.
    search->ChangeValue("");
    EXPECT_TRUE(search->GetDescriptiveText().empty());
    EXPECT_EQ(search->GetMenu(), nullptr);
    EXPECT_TRUE(search->HasFlag(wxTE_PROCESS_ENTER));
}

TEST_F(ToolBarTest, EnablingHelpersSwitchTheirControlsOnly) {
    RkButton* buttons[] = {Button(ids::kExportButton), Button(ids::kListViewButton),
                           Button(ids::kFilterViewButton)};
    wxSearchCtrl* search = Search();
    // IsThisEnabled asks for the window's own flag and ignores its parents, so a disabled ancestor
    // cannot blur the result.
    for (RkButton* button : buttons) EXPECT_TRUE(button->IsThisEnabled());
    EXPECT_TRUE(search->IsThisEnabled());

    tool_bar_->RkDisableAllButton();
    for (RkButton* button : buttons) EXPECT_FALSE(button->IsThisEnabled());
    EXPECT_TRUE(search->IsThisEnabled());

    tool_bar_->RkDisableSearchEntry();
    EXPECT_FALSE(search->IsThisEnabled());

    // The search control is still disabled at this point, which shows that enabling the buttons
    // leaves it alone.
    tool_bar_->RkEnableAllButton();
    for (RkButton* button : buttons) EXPECT_TRUE(button->IsThisEnabled());
    EXPECT_FALSE(search->IsThisEnabled());

    tool_bar_->RkEnableSearchEntry();
    EXPECT_TRUE(search->IsThisEnabled());
    // The helpers must switch the children one by one; disabling the bar itself would take both
    // groups down together.
    EXPECT_TRUE(tool_bar_->IsThisEnabled());
}

TEST_F(ToolBarTest, ButtonClickReachesTheToolBarTable) {
    // A real press and release on the Export button arrives as a handled click.
    RkButton* button = Button(ids::kExportButton);
    Parent()->Show();
    Pump(std::chrono::milliseconds(20));
    bool handled = false;
    // Handlers added with Bind run before the static event table, so this one sees the click first
    // and has to skip it for the table to get it.
    tool_bar_->Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent& event) {
            handled = event.GetEventObject() == button;
            event.Skip();  // on to the table
        },
        ids::kExportButton);
    for (wxEventType type : {wxEVT_ENTER_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(button);
        event.SetPosition(wxPoint(2, 2));
        button->ProcessWindowEvent(event);
    }
    EXPECT_TRUE(handled);
}

// A real click on List View leaves the keyboard focus in the list that the user works in.
TEST_F(ToolBarTest, RealInputListViewLeavesTheFocusInTheList) {
    // Placed at y = 60, below the 42 pixel high tool bar, so that it does not cover the button to
    // be clicked.
    auto* list = new RkDataViewListCtrl(Parent(), wxID_ANY, wxPoint(0, 60), wxSize(400, 200));
    list->AppendTextColumn("Title");
    list->AppendRow({wxString("row")});
    Parent()->Move(0, 0);
    Parent()->Show();
    Pump(std::chrono::milliseconds(300));
    list->SetFocus();
    Pump(std::chrono::milliseconds(200));
    wxWindow* focused = wxWindow::FindFocus();
    // The focus may sit on the control or on its inner main window; whichever it is gets
    // remembered and compared after the click.
    ASSERT_TRUE(focused == list || focused == list->GetMainWindow());
    int clicks = 0;
    tool_bar_->Bind(
        wxEVT_BUTTON,
        [&clicks](wxCommandEvent& event) {
            ++clicks;
            // Without Skip the tool bar's own handler would not run, and the focus check would
            // prove nothing about it.
            event.Skip();
        },
        ids::kListViewButton);

    RkButton* button = Button(ids::kListViewButton);
    wxUIActionSimulator mouse;
    // The simulator takes screen coordinates. The wait after the move lets the button see the
    // pointer arrive before it is pressed.
    mouse.MouseMove(
        button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
    Pump(std::chrono::milliseconds(200));
    mouse.MouseClick();
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(wxWindow::FindFocus(), focused);
}

// A bitmap that reports its deletion.
class WatchedBitmap : public wxBitmap {
public:
    explicit WatchedBitmap(std::function<void()> on_delete)
        : wxBitmap(8, 42), on_delete_(std::move(on_delete)) {}
    ~WatchedBitmap() override { on_delete_(); }

private:
    std::function<void()> on_delete_;
};

TEST_F(ToolBarTest, OwnsTheBackgroundItWasGiven) {
    // Deleted once, with the tool bar, and only after the buttons that borrow it are gone.
    int deletions = 0;
    // A weak reference turns null by itself when the window is destroyed, so the deletion callback
    // can ask it without touching a dead button.
    wxWeakRef<RkButton> borrower;
    bool borrower_alive_at_deletion = false;
    auto* background = new WatchedBitmap([&] {
        ++deletions;
        borrower_alive_at_deletion = borrower.get() != nullptr;
    });
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    auto* own = new ToolBar(background, frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    borrower = wxDynamicCast(own->FindWindow(ids::kExportButton), RkButton);
    EXPECT_NE(borrower.get(), nullptr);
    frame->Show();
    own->Refresh();
    // Gives the window time to paint with the bitmap, since drawing must not use it up.
    Pump(std::chrono::milliseconds(30));
    EXPECT_EQ(deletions, 0);

    frame->Destroy();
    // Destroying a frame is deferred to the event loop, so the deletion has to be waited for.
    EXPECT_TRUE(trovel::test::WaitFor([&] { return deletions > 0; }));
    // A little more time, so that a second deletion would still be counted.
    Pump(std::chrono::milliseconds(10));
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(borrower_alive_at_deletion);
}

}  // namespace
