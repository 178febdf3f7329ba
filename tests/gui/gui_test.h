// Support for tests in real windows: waiting on the event loop, a hidden parent frame, and
// wxString in GoogleTest's messages.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/string.h>

/// Prints a wxString in GoogleTest's messages as its UTF-8 text, quoted. Declared here, in
/// the header every GUI test includes, so that all of them print it alike.
void PrintTo(const wxString& text, std::ostream* os);

namespace trovel::test {

/// Runs the event loop until `done` holds or `timeout` passes; returns whether it held.
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// Runs the event loop for `duration`, for tests that check that something does not happen.
void Pump(std::chrono::milliseconds duration);

/// The pixels of `window` as they are on the screen. The window must be shown and not
/// covered (there is no window manager: shown frames lie where they were placed), so
/// tests that use it carry "OnScreen" in their name and run alone.
wxImage CaptureWindow(wxWindow* window);

/// Waits until a window manager runs on the display; false when none comes in `timeout`.
/// Only tests with "WindowManager" in their name get one: a display of their own with
/// openbox (with-window-manager.sh).
bool WaitForWindowManager(std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// Makes the toolkit's position of the frameless, shown `window` the one the X server has.
/// Under a window manager the toolkit takes it from configure events, and now and then (about
/// one show in a hundred under openbox) the last of them carries a stale one, which stays
/// until the window moves; moving it to where it already is puts that right.
void SettlePosition(wxWindow* window);

/// Collects the toolkit's assertion reports (their messages) while it lives, instead of
/// failing the test: for tests of the reports a failed precondition gives.
class AssertReports {
public:
    AssertReports();
    ~AssertReports();
    AssertReports(const AssertReports&) = delete;
    AssertReports& operator=(const AssertReports&) = delete;

    /// Whether a report with exactly this message came.
    bool Has(const std::string& message) const;
    /// Every message, in the order they came.
    const std::vector<std::string>& All() const { return messages_; }

private:
    static void Collect(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg);

    inline static AssertReports* current_ = nullptr;
    std::vector<std::string> messages_;
    AssertReports* outer_;
    wxAssertHandler_t previous_;
};

/// A fixture whose windows live under a hidden frame that is destroyed after each test.
class GuiTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame* Parent() const { return parent_; }

private:
    wxFrame* parent_ = nullptr;
};

}  // namespace trovel::test
