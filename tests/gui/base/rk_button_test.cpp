// The state-bitmap button: its look after sequences of mouse events, the click it
// emits, enabling, and the reports for a missing face.
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "gui_test.h"
#include "window/base/rk_button.h"

namespace {

using trovel::test::AssertReports;
using trovel::test::GuiTest;
using trovel::test::Pump;

// Owner's event table listens for this id alone, so a button made with wxID_ANY does not add to
// its click count.
constexpr int kButtonId = 4711;
const wxSize kFace(40, 24);

// Allocates with new, so someone has to take the result: the test deletes the background itself,
// while the face bitmaps are handed over to the button. The memory DC lets go of the bitmap when
// it goes out of scope, which leaves it free for drawing from.
wxBitmap* Solid(const wxColour& colour, wxSize size = kFace) {
    auto* bitmap = new wxBitmap(size);
    wxMemoryDC dc(*bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

/// A parent that counts the clicks reaching its event table, as the tool bar does.
class Owner : public wxPanel {
public:
    explicit Owner(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 60)) {}

    int clicks = 0;
    // Holds -1 until a first click has been recorded.
    int state_during_click = -1;
    wxObject* click_source = nullptr;
    int click_id = 0;

private:
    // Runs inside the button's own release handling, so the state read here is the one the button
    // has at the moment it emits the click, not the one it settles in afterwards. The cast relies
    // on kButtonId being given to RkButton objects only.
    void OnClick(wxCommandEvent& event) {
        ++clicks;
        click_id = event.GetId();
        click_source = event.GetEventObject();
        state_during_click = static_cast<RkButton*>(click_source)->RkGetState();
    }

    wxDECLARE_EVENT_TABLE();
};

// clang-format off
wxBEGIN_EVENT_TABLE(Owner, wxPanel)
    EVT_BUTTON(kButtonId, Owner::OnClick)
wxEND_EVENT_TABLE()
// clang-format on

class RkButtonTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Shown, so that pressing can really capture the mouse.
        Parent()->Show();
        owner_ = new Owner(Parent());
        // Smaller than the 40 by 24 face, so the background has to be tiled to cover the button.
        background_ = Solid(*wxBLUE, wxSize(8, 8));
        normal_ = Solid(*wxWHITE);
        current_ = Solid(*wxGREEN);
        pressed_ = Solid(*wxRED);
        disabled_ = Solid(*wxLIGHT_GREY);
        button_ = new RkButton(background_, normal_, current_, pressed_, owner_, kButtonId,
                               wxPoint(10, 10), nullptr, disabled_);
        // Lets the show and first paint events run before a test starts sending its own.
        Pump(std::chrono::milliseconds(20));
    }

    // The base class tears down first and the background goes last, because the button only
    // borrows that pointer and could otherwise be left with a deleted bitmap.
    void TearDown() override {
        GuiTest::TearDown();
        delete background_;
    }

    // Turns a step name into a synthetic event and hands it straight to the button. The handlers
    // have run by the time this returns, so a test can check the state at once. The real pointer
    // does not move.
    void Send(const std::string& step) {
        const wxPoint inside(5, 5);
        // x is 40 + 30 = 70, past the right edge of the 40 pixel wide face.
        const wxPoint outside(kFace.x + 30, 5);
        // A lost capture is its own event class without a position, so it is sent here and skips
        // the mouse event set up below.
        if (step == "lost") {
            wxMouseCaptureLostEvent lost(button_->GetId());
            lost.SetEventObject(button_);
            button_->ProcessWindowEvent(lost);
            return;
        }
        wxEventType type = wxEVT_NULL;
        wxPoint at = inside;
        if (step == "enter") type = wxEVT_ENTER_WINDOW;
        if (step == "leave") type = wxEVT_LEAVE_WINDOW, at = outside;
        if (step == "down") type = wxEVT_LEFT_DOWN;
        if (step == "up_in") type = wxEVT_LEFT_UP;
        if (step == "up_out") type = wxEVT_LEFT_UP, at = outside;
        // Catches a misspelt step name. The assertion leaves this function only; the calling test
        // is marked as failed but carries on with its next step.
        ASSERT_NE(type, wxEVT_NULL) << step;
        wxMouseEvent event(type);
        event.SetEventObject(button_);
        event.SetId(button_->GetId());
        event.SetPosition(at);
        event.SetLeftDown(step == "down");
        button_->ProcessWindowEvent(event);
    }

    Owner* owner_ = nullptr;
    wxBitmap* background_ = nullptr;  // borrowed by the button, kept by the test
    wxBitmap* normal_ = nullptr;
    wxBitmap* current_ = nullptr;
    wxBitmap* pressed_ = nullptr;
    wxBitmap* disabled_ = nullptr;
    RkButton* button_ = nullptr;
};

TEST_F(RkButtonTest, SizeIsTheFaceSize) {
    EXPECT_EQ(button_->GetSize(), kFace);
    EXPECT_EQ(button_->GetBestSize(), kFace);
    EXPECT_EQ(button_->RkGetState(), RkButton::kNormal);
    // The overlay is what is drawn on top of the normal face, so the normal state has none.
    EXPECT_EQ(button_->RkGetOverlay(), nullptr);
}

// One table row: the steps to send, then the click count and button state expected after the last
// of them.
struct Sequence {
    const char* name;
    std::vector<std::string> steps;
    int clicks;
    int state;
};

TEST_F(RkButtonTest, MouseSequencesGiveTheirLookAndClicks) {
    const std::vector<Sequence> table = {
        {"hover", {"enter"}, 0, RkButton::kCurrent},
        {"hover and leave", {"enter", "leave"}, 0, RkButton::kNormal},
        {"press", {"enter", "down"}, 0, RkButton::kPressed},
        {"click", {"enter", "down", "up_in"}, 1, RkButton::kCurrent},
        {"two clicks", {"enter", "down", "up_in", "down", "up_in"}, 2, RkButton::kCurrent},
        {"release outside", {"enter", "down", "leave", "up_out"}, 0, RkButton::kNormal},
        {"leave and come back",
         {"enter", "down", "leave", "enter", "up_in"},
         0,
         RkButton::kCurrent},
        {"press outside, release inside", {"enter", "up_in"}, 0, RkButton::kCurrent},
        {"release outside without leave", {"enter", "down", "up_out"}, 0, RkButton::kNormal},
        {"capture lost", {"enter", "down", "lost"}, 0, RkButton::kNormal},
        {"capture lost, then release", {"enter", "down", "lost", "up_in"}, 0, RkButton::kCurrent},
    };
    for (const Sequence& row : table) {
        SCOPED_TRACE(row.name);
        // The rows share one button, so each starts from zero clicks, and a "leave" clears a hover
        // the row before may have left. Without it the "click" row, which ends in kCurrent, would
        // colour the next one.
        owner_->clicks = 0;
        Send("leave");
        for (const std::string& step : row.steps) Send(step);
        // For "leave and come back" the press is given up as the pointer leaves, so the later
        // release inside counts 0 clicks and only shows the hover look. "click" has no leave
        // between press and release and counts 1.
        EXPECT_EQ(owner_->clicks, row.clicks);
        EXPECT_EQ(button_->RkGetState(), row.state);
        // Only a press in progress holds the mouse.
        EXPECT_EQ(button_->HasCapture(), row.state == RkButton::kPressed);
        const wxBitmap* expected = row.state == RkButton::kPressed   ? pressed_
                                   : row.state == RkButton::kCurrent ? current_
                                                                     : nullptr;
        EXPECT_EQ(button_->RkGetOverlay(), expected);
        Send("up_out");  // end any press the row left behind
    }
}

TEST_F(RkButtonTest, ClickReachesTheOwnerWhileThePressedLookShows) {
    Send("enter");
    Send("down");
    EXPECT_TRUE(button_->HasCapture());
    Send("up_in");
    EXPECT_EQ(owner_->clicks, 1);
    EXPECT_EQ(owner_->click_id, kButtonId);
    EXPECT_EQ(owner_->click_source, button_);
    // The owner saw kPressed, so the click is emitted before the button changes to its hover look.
    EXPECT_EQ(owner_->state_during_click, RkButton::kPressed);
    EXPECT_FALSE(button_->HasCapture());
}

TEST_F(RkButtonTest, DisabledButtonShowsItsDisabledLookAndGivesNoClick) {
    Send("enter");
    EXPECT_TRUE(button_->Enable(false));
    EXPECT_EQ(button_->RkGetOverlay(), disabled_);
    // Events sent this way reach the handlers of a disabled window too, so it is the button itself
    // that has to hold back the click.
    Send("down");
    Send("up_in");
    EXPECT_EQ(owner_->clicks, 0);
    EXPECT_EQ(button_->RkGetOverlay(), disabled_);

    // The look follows the state again at once.
    EXPECT_TRUE(button_->Enable(true));
    // No new "enter" was sent, yet the button is hovered: being disabled hides the hover look
    // without resetting the state.
    EXPECT_EQ(button_->RkGetState(), RkButton::kCurrent);
    EXPECT_EQ(button_->RkGetOverlay(), current_);
    // Unchanged flag: repaints, reports no change.
    EXPECT_FALSE(button_->Enable(true));
}

TEST_F(RkButtonTest, DisablingDuringAPressFreesTheMouse) {
    Send("enter");
    Send("down");
    ASSERT_TRUE(button_->HasCapture());
    button_->Enable(false);
    EXPECT_FALSE(button_->HasCapture());
    // Asks for the capture of the whole application, so this also fails if the mouse had passed to
    // another window.
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

// A child's IsEnabled() is false while its parent is disabled. The look must follow the button's
// own flag instead, or disabling a panel would change every button on it.
TEST_F(RkButtonTest, DisabledParentAloneDoesNotDisableTheLook) {
    Send("enter");
    owner_->Enable(false);
    EXPECT_EQ(button_->RkGetOverlay(), current_);
    owner_->Enable(true);
}

TEST_F(RkButtonTest, WithoutDisabledBitmapADisabledButtonShowsItsFaceAlone) {
    auto* plain = new RkButton(nullptr, Solid(*wxWHITE), Solid(*wxGREEN), Solid(*wxRED), owner_,
                               wxID_ANY, wxPoint(100, 10));
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    plain->ProcessWindowEvent(enter);
    plain->Enable(false);
    EXPECT_EQ(plain->RkGetOverlay(), nullptr);
    plain->Enable(true);
    // The hover from before the disabling was kept, so its bitmap comes back without another enter
    // event.
    EXPECT_NE(plain->RkGetOverlay(), nullptr);
    Pump(std::chrono::milliseconds(20));  // paints with and without background
}

TEST_F(RkButtonTest, DestroyedWhilePressedReleasesTheMouse) {
    Send("enter");
    Send("down");
    ASSERT_TRUE(button_->HasCapture());
    button_->Destroy();
    // Destroy() deletes a child window at once, so the pointer is dangling from here on.
    button_ = nullptr;
    Pump(std::chrono::milliseconds(20));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(RkButtonTest, ButtonBeyondTheParentEdgePaintsWithoutReports) {
    // Sticks out to the right and bottom: the background piece is clipped.
    auto* edge = new RkButton(background_, Solid(*wxWHITE), nullptr, nullptr, owner_, wxID_ANY,
                              wxPoint(280, 50));
    // With the parent 300 by 60 and the button at (280, 50), only 20 by 10 of its 40 by 24 pixels
    // lie inside.
    edge->Refresh();
    Pump(std::chrono::milliseconds(30));
    EXPECT_EQ(edge->GetSize(), kFace);
}

TEST_F(RkButtonTest, MissingFaceIsReportedAndTheButtonStaysEmpty) {
    // Has to exist before the button is made, because the first report already comes from its
    // creation.
    AssertReports reports;
    {
        auto* faceless = new RkButton(background_, nullptr, Solid(*wxGREEN), nullptr, owner_,
                                      wxID_ANY, wxPoint(150, 10));
        EXPECT_EQ(faceless->GetBestSize(), wxSize(0, 0));
        // Forces a paint of the button that has no face, which it must get through as well.
        faceless->Refresh();
        Pump(std::chrono::milliseconds(30));
        faceless->Destroy();
        Pump(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(reports.Has("RkButton::Create():normal != NULL failed"));
    EXPECT_TRUE(reports.Has("RkButton::DoGetBestSize():normal != NULL failed"));
}

TEST_F(RkButtonTest, InvalidFaceIsReported) {
    AssertReports reports;
    {
        // A default constructed wxBitmap is a valid pointer to an invalid bitmap, so it passes the
        // NULL check and fails the IsOk() one. That is why the NULL report must be absent below.
        auto* broken = new RkButton(nullptr, new wxBitmap, nullptr, nullptr, owner_, wxID_ANY,
                                    wxPoint(150, 10));
        EXPECT_EQ(broken->GetBestSize(), wxSize(0, 0));
        broken->Destroy();
        Pump(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(reports.Has("RkButton::Create():normal->IsOk() failed"));
    EXPECT_TRUE(reports.Has("RkButton::DoGetBestSize():normal->IsOk() failed"));
    EXPECT_FALSE(reports.Has("RkButton::Create():normal != NULL failed"));
}

TEST_F(RkButtonTest, CanBeCreatedByClassName) {
    wxObject* made = wxCreateDynamicObject("RkButton");
    ASSERT_NE(made, nullptr);
    auto* button = wxDynamicCast(made, RkButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->RkGetState(), RkButton::kNormal);
    EXPECT_EQ(button->RkGetOverlay(), nullptr);
    // Made by the default constructor without Create(), so there is no native window and no parent
    // to delete it.
    delete button;
}

// Real pointer input on the X display, with a focused text field beside the button as the
// search field and the lists sit beside the tool bar's buttons.
class RkButtonRealInputTest : public RkButtonTest {
protected:
    void SetUp() override {
        RkButtonTest::SetUp();
        // Puts the window at a known corner of the display, so that the screen points computed
        // later are within reach of the pointer.
        Parent()->Move(0, 0);
        field_ = new wxTextCtrl(owner_, wxID_ANY, "", wxPoint(150, 10));
        Pump(std::chrono::milliseconds(300));
        field_->SetFocus();
        Pump(std::chrono::milliseconds(200));
    }

    // In screen coordinates, as the input simulator expects.
    static wxPoint Centre(wxWindow* window) {
        return window->ClientToScreen(wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
    }
    void MoveTo(const wxPoint& screen_point) {
        mouse_.MouseMove(screen_point);
        Pump(std::chrono::milliseconds(200));
    }
    // The simulator call is the argument, so it has already been made when this runs. The wait
    // gives the X server time to deliver the events before the caller checks anything.
    void Then(bool done) {
        ASSERT_TRUE(done);
        Pump(std::chrono::milliseconds(300));
    }

    wxTextCtrl* field_ = nullptr;
    wxUIActionSimulator mouse_;
};

TEST_F(RkButtonRealInputTest, ClickLeavesTheKeyboardFocusWhereItWas) {
    // Precondition: without the focus in the field beforehand, the same check at the end would
    // prove nothing.
    ASSERT_EQ(wxWindow::FindFocus(), field_);
    MoveTo(Centre(button_));
    Then(mouse_.MouseClick());
    EXPECT_EQ(owner_->clicks, 1);
    EXPECT_EQ(button_->RkGetState(), RkButton::kCurrent);
    EXPECT_EQ(wxWindow::FindFocus(), field_);
}

// GTK reports the second press of a quick double click as a double click only.
TEST_F(RkButtonRealInputTest, QuickSecondClickIsAClickToo) {
    MoveTo(Centre(button_));
    Then(mouse_.MouseDblClick());
    // Both presses count, the second one arriving as a double click event.
    EXPECT_EQ(owner_->clicks, 2);
    Then(mouse_.MouseClick());
    EXPECT_EQ(owner_->clicks, 3);
    EXPECT_EQ(button_->RkGetState(), RkButton::kCurrent);
    EXPECT_FALSE(button_->HasCapture());
}

// The press holds the pointer for the window it began on, so the button sees neither the
// pointer coming in nor the release; it still ends hovered, without a click, and leaving it
// afterwards ends the hover.
TEST_F(RkButtonRealInputTest, PressElsewhereReleasedOverTheButtonEndsHovered) {
    // Shares kButtonId with button_, so the zero click count below covers both buttons.
    auto* other = new RkButton(background_, Solid(*wxWHITE), Solid(*wxGREEN), Solid(*wxRED), owner_,
                               kButtonId, wxPoint(60, 10));
    Pump(std::chrono::milliseconds(200));
    const struct {
        const char* name;
        wxPoint press_at;
    } starts[] = {
        {"on the parent", owner_->ClientToScreen(wxPoint(5, 50))},
        {"on another button", Centre(other)},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        owner_->clicks = 0;
        MoveTo(start.press_at);
        Then(mouse_.MouseDown());
        MoveTo(Centre(button_));
        Then(mouse_.MouseUp());
        EXPECT_EQ(owner_->clicks, 0);
        EXPECT_EQ(button_->RkGetState(), RkButton::kCurrent);
        EXPECT_EQ(other->RkGetState(), RkButton::kNormal);
        // The point (5, 50) is left of and below both buttons, so this move takes the pointer off
        // button_ and must end its hover.
        MoveTo(owner_->ClientToScreen(wxPoint(5, 50)));
        EXPECT_EQ(button_->RkGetState(), RkButton::kNormal);
    }
}

}  // namespace

namespace {

using trovel::test::AssertReports;
using trovel::test::GuiTest;

/// An 8 by 8 tile: red on the left half, blue on the right half.
wxBitmap SplitTile() {
    wxBitmap tile(8, 8);
    wxMemoryDC dc(tile);
    // Without an outline each rectangle fills exactly its own pixels: columns 0 to 3 red, 4 to 7
    // blue.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawRectangle(0, 0, 4, 8);
    dc.SetBrush(*wxBLUE_BRUSH);
    dc.DrawRectangle(4, 0, 4, 8);
    return tile;
}

/// What the button's erase handler draws into a 40 by 24 canvas first filled with green.
wxImage Erase(RkButton* button) {
    wxBitmap canvas(40, 24);
    {
        wxMemoryDC dc(canvas);
        // Green is not in the tile, so a pixel still green afterwards was not drawn by the
        // handler.
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
        wxEraseEvent erase(button->GetId(), &dc);
        erase.SetEventObject(button);
        // True means the handler took the event. The enclosing scope then ends, which releases the
        // canvas from the DC before it is read.
        EXPECT_TRUE(button->ProcessWindowEvent(erase));
    }
    return canvas.ConvertToImage();
}

/// The pixel as "#RRGGBB", so that a failure shows the colour.
std::string At(const wxImage& image, int x, int y) {
    const wxColour colour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    return std::string(colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_str());
}

const std::string kRed = "#FF0000";
const std::string kBlue = "#0000FF";
const std::string kGreen = "#00FF00";

class RkButtonBackgroundTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        owner_ = new wxPanel(Parent(), wxID_ANY, wxPoint(0, 0), wxSize(100, 50));
    }

    RkButton* Make(const wxPoint& at, wxBitmap* background) {
        return new RkButton(background, Solid(*wxWHITE), nullptr, nullptr, owner_, wxID_ANY, at);
    }

    wxPanel* owner_ = nullptr;
    // The buttons get the address of this member, so it has to outlive them; it lasts as long as
    // the fixture.
    wxBitmap tile_ = SplitTile();
};

// The piece under the button continues the parent's tiling from the parent's corner.
TEST_F(RkButtonBackgroundTest, PieceLinesUpWithTheParentsTiling) {
    const wxImage piece = Erase(Make(wxPoint(13, 5), &tile_));
    // Button x 0 is parent x 13, tile column 5: blue; button x 3 is tile column 0: red.
    EXPECT_EQ(At(piece, 0, 0), kBlue);
    EXPECT_EQ(At(piece, 2, 0), kBlue);
    EXPECT_EQ(At(piece, 3, 0), kRed);
    // Button x 6 is parent x 19, tile column 3: red. x 7 is column 4, the first blue one, and x 39
    // is parent x 52, column 4 again.
    EXPECT_EQ(At(piece, 6, 23), kRed);
    EXPECT_EQ(At(piece, 7, 23), kBlue);
    EXPECT_EQ(At(piece, 39, 10), kBlue);
}

TEST_F(RkButtonBackgroundTest, PieceIsClippedToTheParent) {
    // 20 by 10 pixels of the button lie inside the 100 by 50 parent.
    const wxImage piece = Erase(Make(wxPoint(80, 40), &tile_));
    EXPECT_EQ(At(piece, 0, 0), kRed);
    EXPECT_EQ(At(piece, 4, 0), kBlue);
    // The last pixel inside: parent x 99, tile column 3. One further, x 20 is parent x 100 and y
    // 10 is parent y 50, both just outside, so the canvas stays green.
    EXPECT_EQ(At(piece, 19, 9), kRed);
    EXPECT_EQ(At(piece, 20, 0), kGreen);
    EXPECT_EQ(At(piece, 0, 10), kGreen);
    EXPECT_EQ(At(piece, 39, 23), kGreen);
}

TEST_F(RkButtonBackgroundTest, ButtonOutsideTheParentIsReportedAndGetsNoPiece) {
    AssertReports reports;
    // x 120 lies beyond the parent's width of 100 while y 10 is within its height of 50, so only
    // the x check reports. The event still counts as handled, as Erase() expects.
    const wxImage piece = Erase(Make(wxPoint(120, 10), &tile_));
    EXPECT_TRUE(
        reports.Has("RkButton::OnEraseBackground():(rect.x < width) && (rect.x >= 0) failed"));
    EXPECT_FALSE(
        reports.Has("RkButton::OnEraseBackground():(rect.y < height) && (rect.y >= 0) failed"));
    EXPECT_EQ(At(piece, 0, 0), kGreen);
    EXPECT_EQ(At(piece, 39, 23), kGreen);
}

TEST_F(RkButtonBackgroundTest, WithoutBackgroundTheToolkitErases) {
    // Erase() cannot be used here, since it expects the event to be handled.
    RkButton* button = Make(wxPoint(0, 0), nullptr);
    wxBitmap canvas(40, 24);
    wxMemoryDC dc(canvas);
    wxEraseEvent erase(button->GetId(), &dc);
    erase.SetEventObject(button);
    EXPECT_FALSE(button->ProcessWindowEvent(erase));  // skipped
}

}  // namespace
