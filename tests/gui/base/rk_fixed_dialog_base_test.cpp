// The shaped fixed dialog: its layout from the background, the reports for a missing one,
// closing modally and modelessly, dragging by the face and the title, the mouse capture,
// and the rounded outline as it shows on the screen.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "gui_test.h"
#include "window/base/rk_button.h"
#include "window/base/rk_fixed_dialog_base.h"
#include "window/base/rk_skinned_panel.h"

namespace {

using namespace std::chrono_literals;
using trovel::test::AssertReports;
using trovel::test::CaptureWindow;
using trovel::test::GuiTest;
using trovel::test::Pump;
using trovel::test::WaitFor;

const wxSize kFaceSize(300, 200);
const wxSize kCloseSize(16, 16);
const wxColour kFace(40, 110, 190);
const wxColour kBeneath(30, 200, 60);
const wxPoint kAt(100, 100);

wxBitmap* Solid(const wxColour& colour, const wxSize& size) {
    auto* bitmap = new wxBitmap(size);
    wxMemoryDC dc(*bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

/// Opens the members to the tests, as a derived dialog sees them.
class TestDialog : public RkFixedDialogBase {
public:
    using RkFixedDialogBase::RkFixedDialogBase;
    TestDialog() = default;

    using RkFixedDialogBase::background;
    using RkFixedDialogBase::close_button;
    using RkFixedDialogBase::close_current;
    using RkFixedDialogBase::close_margin;
    using RkFixedDialogBase::close_normal;
    using RkFixedDialogBase::close_pressed;
    using RkFixedDialogBase::drag_offset;
    using RkFixedDialogBase::panel;
    using RkFixedDialogBase::radius;
    using RkFixedDialogBase::round_bottom;
    using RkFixedDialogBase::title_position;
    using RkFixedDialogBase::title_text;
};

wxPoint Centre(wxWindow* window) {
    return window->ClientToScreen(wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
}

/// Where the dialog is on the screen, as the X server has it. Without a window manager a
/// dialog is not placed where it was created, and the toolkit learns so only once it moves.
wxPoint Origin(wxWindow* dialog) {
    return dialog->ClientToScreen(wxPoint(0, 0));
}

class RkFixedDialogBaseTest : public GuiTest {
protected:
    void TearDown() override {
        for (wxWeakRef<TestDialog>& dialog : made_) {
            if (dialog) dialog->Destroy();
        }
        Pump(20ms);
        GuiTest::TearDown();
    }

    /// A dialog of kFaceSize, radius 12, title at (10, 5), close button 10 from the right
    /// and 6 from the top.
    TestDialog* Make(wxBitmap* background, bool round_bottom = true, const wxPoint& at = kAt) {
        auto* dialog =
            new TestDialog(background, Solid(*wxRED, kCloseSize), Solid(*wxGREEN, kCloseSize),
                           Solid(*wxBLUE, kCloseSize), Parent(), wxID_ANY, "Fixed & dialog", at,
                           round_bottom, 12.0, wxSize(10, 5), wxSize(10, 6));
        made_.emplace_back(dialog);
        return dialog;
    }

    TestDialog* MakeShown(bool round_bottom = true) {
        TestDialog* dialog = Make(Solid(kFace, kFaceSize), round_bottom);
        const int before = panel_paints_;
        dialog->panel->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++panel_paints_;
            event.Skip();
        });
        dialog->Show();
        EXPECT_TRUE(WaitFor([&] { return dialog->IsShownOnScreen() && panel_paints_ > before; }));
        Pump(100ms);
        return dialog;
    }

    /// Sends a mouse event of `type` with the left button held (or not) to `window`.
    static void Send(wxWindow* window, wxEventType type, bool left_down,
                     const wxPoint& at = wxPoint(4, 4)) {
        wxMouseEvent event(type);
        event.SetEventObject(window);
        event.SetId(window->GetId());
        event.SetPosition(at);
        event.SetLeftDown(left_down);
        window->ProcessWindowEvent(event);
    }

    std::vector<wxWeakRef<TestDialog>> made_;
    int panel_paints_ = 0;
};

TEST_F(RkFixedDialogBaseTest, FaceTitleAndCloseButtonAreLaidOutFromTheBackground) {
    TestDialog* dialog = MakeShown();
    // No caption, border or system button: the face is the whole window.
    const long style = dialog->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxFRAME_SHAPED);
    EXPECT_EQ(style & wxBORDER_MASK, wxBORDER_NONE);
    EXPECT_EQ(style & (wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX), 0);
    EXPECT_EQ(dialog->GetName(), "dialog");
    EXPECT_EQ(dialog->GetTitle(), "Fixed & dialog");
    EXPECT_EQ(dialog->GetSize(), kFaceSize);
    EXPECT_EQ(dialog->GetClientSize(), kFaceSize);

    ASSERT_NE(dialog->panel, nullptr);
    EXPECT_EQ(dialog->panel->GetName(), "panel");
    EXPECT_EQ(dialog->panel->GetRect(), wxRect(wxPoint(0, 0), kFaceSize));

    ASSERT_NE(dialog->title_text, nullptr);
    EXPECT_EQ(dialog->title_text->GetParent(), dialog->panel);
    EXPECT_EQ(dialog->title_text->GetName(), "staticText");
    EXPECT_EQ(dialog->title_text->GetPosition(), wxPoint(10, 5));
    EXPECT_EQ(dialog->title_text->GetLabelText(), "Fixed & dialog");
    EXPECT_EQ(dialog->title_text->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // Wide enough for the bold text: a narrower label would wrap its last word away.
    wxClientDC dc(dialog->title_text);
    dc.SetFont(dialog->title_text->GetFont());
    EXPECT_GE(dialog->title_text->GetSize().x, dc.GetTextExtent("Fixed & dialog").x);
    EXPECT_EQ(dialog->title_text->GetSize(), dialog->title_text->GetBestSize());

    ASSERT_NE(dialog->close_button, nullptr);
    EXPECT_EQ(dialog->close_button->GetParent(), dialog->panel);
    EXPECT_EQ(dialog->close_button->GetId(), RkFixedDialogBase::kCloseButtonId);
    EXPECT_EQ(dialog->close_button->GetRect(),
              wxRect(wxPoint(kFaceSize.x - 10 - kCloseSize.x, 6), kCloseSize));
    // Handed to the button, which deletes them.
    EXPECT_EQ(dialog->close_normal, nullptr);
    EXPECT_EQ(dialog->close_current, nullptr);
    EXPECT_EQ(dialog->close_pressed, nullptr);
}

TEST_F(RkFixedDialogBaseTest, CanBeCreatedByClassNameWithTheDefaults) {
    wxObject* made = wxCreateDynamicObject("RkFixedDialogBase");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(wxDynamicCast(made, wxDialog), nullptr);
    EXPECT_EQ(made->GetClassInfo()->GetClassName(), wxString("RkFixedDialogBase"));
    delete made;

    TestDialog plain;
    EXPECT_EQ(plain.panel, nullptr);
    EXPECT_EQ(plain.title_text, nullptr);
    EXPECT_EQ(plain.close_button, nullptr);
    EXPECT_EQ(plain.background, nullptr);
    EXPECT_EQ(plain.close_normal, nullptr);
    EXPECT_EQ(plain.close_current, nullptr);
    EXPECT_EQ(plain.close_pressed, nullptr);
    EXPECT_EQ(plain.drag_offset, wxPoint(0, 0));
    EXPECT_TRUE(plain.round_bottom);
    EXPECT_EQ(plain.radius, 12.0);
    EXPECT_EQ(plain.title_position, wxSize(10, 5));
    EXPECT_EQ(plain.close_margin, wxSize(10, 6));
}

// The dialog owns the background and, while no close button took them, the close bitmaps:
// the sanitizer build's leak check sees any of them left behind.
TEST_F(RkFixedDialogBaseTest, MissingOrInvalidBackgroundIsReportedAndMakesNothing) {
    const struct {
        const char* name;
        wxBitmap* background;
        std::vector<std::string> reports;
    } cases[] = {
        {"missing", nullptr, {"RkFixedDialogBase::Create():background != NULL failed"}},
        {"invalid", new wxBitmap, {"RkFixedDialogBase::Create():background->IsOk() failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssertReports reports;
        TestDialog* dialog = Make(c.background);
        EXPECT_EQ(reports.All(), c.reports);
        EXPECT_EQ(dialog->GetHandle(), nullptr);
        EXPECT_TRUE(dialog->GetChildren().empty());
        EXPECT_EQ(dialog->panel, nullptr);
        EXPECT_EQ(dialog->close_button, nullptr);
        EXPECT_FALSE(dialog->Create(Parent(), wxID_ANY, "again"));
        EXPECT_EQ(reports.All().size(), 2 * c.reports.size());
        delete dialog;
    }
}

TEST_F(RkFixedDialogBaseTest, ModelessDialogIsDestroyedByItsCloseButton) {
    wxWeakRef<TestDialog> dialog = MakeShown();
    wxCommandEvent click(wxEVT_BUTTON, RkFixedDialogBase::kCloseButtonId);
    click.SetEventObject(dialog->close_button);
    dialog->close_button->ProcessWindowEvent(click);
    EXPECT_TRUE(WaitFor([&] { return !dialog; }));
}

// A press on the panel or the title makes the panel hold the mouse (the label has no window
// of its own to take it); a motion that reaches the title label, which does not hold it, and
// any motion after the release leave the dialog where it is.
TEST_F(RkFixedDialogBaseTest, MotionReachingAWindowWithoutTheCaptureMovesNothing) {
    TestDialog* dialog = MakeShown();
    const wxPoint at = Origin(dialog);
    Send(dialog->panel, wxEVT_MOTION, true);
    Send(dialog->title_text, wxEVT_MOTION, true);
    EXPECT_EQ(Origin(dialog), at);

    for (wxWindow* pressed :
         {static_cast<wxWindow*>(dialog->panel), static_cast<wxWindow*>(dialog->title_text)}) {
        SCOPED_TRACE(pressed->GetName());
        Send(pressed, wxEVT_LEFT_DOWN, true, wxPoint(30, 40));
        ASSERT_TRUE(dialog->panel->HasCapture());
        EXPECT_EQ(dialog->drag_offset, pressed->GetPosition() + wxPoint(30, 40));
        Send(dialog->title_text, wxEVT_MOTION, true, wxPoint(80, 10));
        Pump(20ms);
        EXPECT_EQ(Origin(dialog), at);

        Send(dialog->panel, wxEVT_LEFT_UP, false, wxPoint(30, 40));
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        Send(dialog->panel, wxEVT_MOTION, true, wxPoint(80, 10));
        Pump(20ms);
        EXPECT_EQ(Origin(dialog), at);
    }
}

// A window destroyed while it holds the capture asserts, which fails the test.
TEST_F(RkFixedDialogBaseTest, CaptureEndsWhenLostAndWhenTheDialogGoesDuringADrag) {
    for (const bool by_title : {false, true}) {
        for (const bool destroy : {false, true}) {
            SCOPED_TRACE(std::string(by_title ? "title" : "panel") +
                         (destroy ? ", destroyed" : ", capture lost"));
            wxWeakRef<TestDialog> dialog = MakeShown();
            wxWindow* pressed = by_title ? static_cast<wxWindow*>(dialog->title_text)
                                         : static_cast<wxWindow*>(dialog->panel);
            Send(pressed, wxEVT_LEFT_DOWN, true);
            ASSERT_TRUE(dialog->panel->HasCapture());
            if (destroy) {
                dialog->Destroy();
                EXPECT_TRUE(WaitFor([&] { return !dialog; }));
            } else {
                wxMouseCaptureLostEvent lost(dialog->panel->GetId());
                lost.SetEventObject(dialog->panel);
                dialog->panel->ProcessWindowEvent(lost);
                EXPECT_FALSE(dialog->panel->HasCapture());
                dialog->Destroy();
                Pump(20ms);
            }
            EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        }
    }
}

// Real pointer input on the X display.
class RkFixedDialogBaseRealInputTest : public RkFixedDialogBaseTest {
protected:
    void MoveTo(const wxPoint& screen_point) {
        mouse_.MouseMove(screen_point);
        Pump(100ms);
    }
    void Then(bool done) {
        ASSERT_TRUE(done);
        Pump(200ms);
    }
    // Drags from `from` by `delta` in four steps.
    void Drag(const wxPoint& from, const wxPoint& delta) {
        MoveTo(from);
        Then(mouse_.MouseDown());
        for (int step = 1; step <= 4; ++step)
            MoveTo(from + wxPoint(delta.x * step / 4, delta.y * step / 4));
        Then(mouse_.MouseUp());
    }

    wxUIActionSimulator mouse_;
};

TEST_F(RkFixedDialogBaseRealInputTest, ModalDialogEndsWithTheCloseButtonsCode) {
    TestDialog* dialog = Make(Solid(kFace, kFaceSize));
    dialog->CallAfter([this, dialog] {
        WaitFor([dialog] { return dialog->IsShownOnScreen(); });
        Pump(300ms);
        MoveTo(Centre(dialog->close_button));
        mouse_.MouseClick();
    });
    // A dialog still open after 10 s ends with -1, so that a lost click fails the test
    // instead of hanging it.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
        if (dialog->IsModal()) dialog->EndModal(-1);
    });
    guard.StartOnce(10000);
    EXPECT_EQ(dialog->ShowModal(), RkFixedDialogBase::kCloseButtonId);
    EXPECT_FALSE(dialog->IsModal());
}

TEST_F(RkFixedDialogBaseRealInputTest, DraggingTheFaceOrTheTitleMovesTheDialogWithThePointer) {
    TestDialog* dialog = MakeShown();
    const struct {
        const char* name;
        wxWindow* window;
        wxPoint delta;
    } drags[] = {
        {"face", dialog->panel, wxPoint(120, 80)},
        {"title", dialog->title_text, wxPoint(-60, 40)},
        {"face again", dialog->panel, wxPoint(-20, -90)},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        const wxPoint start = Origin(dialog);
        // The title's centre, or a point of the face away from the title and the button.
        const wxPoint from = drag.window == dialog->panel
                                 ? dialog->panel->ClientToScreen(wxPoint(150, 120))
                                 : Centre(drag.window);
        Drag(from, drag.delta);
        EXPECT_EQ(Origin(dialog), start + drag.delta);
        EXPECT_EQ(dialog->GetPosition(), start + drag.delta);
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }
}

// GTK reports the second press of a quick double click as a double click only.
TEST_F(RkFixedDialogBaseRealInputTest, QuickSecondPressStartsADragToo) {
    TestDialog* dialog = MakeShown();
    const wxPoint start = Origin(dialog);
    const wxPoint from = dialog->panel->ClientToScreen(wxPoint(150, 120));
    MoveTo(from);
    ASSERT_TRUE(mouse_.MouseClick());
    ASSERT_TRUE(mouse_.MouseDown());
    Pump(100ms);
    MoveTo(from + wxPoint(50, 30));
    Then(mouse_.MouseUp());
    EXPECT_EQ(Origin(dialog), start + wxPoint(50, 30));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

// The button keeps the press for itself; released away from it, it does not close either.
TEST_F(RkFixedDialogBaseRealInputTest, PressOnTheCloseButtonStartsNoDrag) {
    wxWeakRef<TestDialog> dialog = MakeShown();
    const wxPoint start = Origin(dialog);
    Drag(Centre(dialog->close_button), wxPoint(-80, 60));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Origin(dialog), start);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

std::string Describe(const wxImage& image, int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
           std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

bool Near(const wxImage& image, int x, int y, const wxColour& colour) {
    constexpr int kTolerance = 6;
    return std::abs(image.GetRed(x, y) - colour.Red()) <= kTolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= kTolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= kTolerance;
}

// Over a plain window of another colour, so that what the outline cuts away shows it.
class RkFixedDialogBaseOnScreenTest : public RkFixedDialogBaseTest {
protected:
    void SetUp() override {
        RkFixedDialogBaseTest::SetUp();
        Parent()->Move(0, 0);
        auto* beneath = new wxPanel(Parent(), wxID_ANY);
        beneath->SetBackgroundColour(kBeneath);
        beneath->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++beneath_paints_;
            event.Skip();
        });
        Parent()->Show();
        EXPECT_TRUE(WaitFor([this] { return beneath_paints_ > 0; }));
    }

    int beneath_paints_ = 0;
};

TEST_F(RkFixedDialogBaseOnScreenTest, RoundedCornersShowWhatIsBeneathAndTheFaceShowsInside) {
    const int right = kFaceSize.x - 1;
    const int bottom = kFaceSize.y - 1;
    for (const bool round_bottom : {true, false}) {
        SCOPED_TRACE(round_bottom ? "round bottom" : "square bottom");
        TestDialog* dialog = MakeShown(round_bottom);
        // Read back from where the dialog really is.
        ASSERT_EQ(dialog->GetScreenPosition(), Origin(dialog));
        const wxImage image = CaptureWindow(dialog);
        ASSERT_EQ(image.GetSize(), kFaceSize);
        const struct {
            wxPoint at;
            bool face;
        } points[] = {
            // Cut away: the very corners of the top, and of the bottom when rounded.
            {{0, 0}, false},
            {{2, 2}, false},
            {{right, 0}, false},
            {{right - 2, 2}, false},
            {{0, bottom}, !round_bottom},
            {{2, bottom - 2}, !round_bottom},
            {{right, bottom}, !round_bottom},
            // Inside the rounding, along the edges and in the middle.
            {{6, 6}, true},
            {{right - 6, bottom - 6}, true},
            {{150, 0}, true},
            {{0, 100}, true},
            {{right, 100}, true},
            {{150, bottom}, true},
            {{150, 120}, true},
        };
        for (const auto& point : points) {
            EXPECT_TRUE(Near(image, point.at.x, point.at.y, point.face ? kFace : kBeneath))
                << Describe(image, point.at.x, point.at.y);
        }
        dialog->Destroy();
        Pump(50ms);
    }
}

}  // namespace
