// Event-loop helpers for the GUI tests.
#include "gui_test.h"

#include <algorithm>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <wx/app.h>
#include <wx/utils.h>

// It stands in the global namespace because GoogleTest finds it by argument-dependent lookup
// through wxString, which is global too.
void PrintTo(const wxString& text, std::ostream* os) {
    *os << '"' << text.utf8_str().data() << '"';
}

namespace trovel::test {

namespace {

void RunPendingOnce() {
    if (wxTheApp) {
        // Queued events go first, so a window that one of them destroys can be deleted by the idle
        // step of the same turn.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();  // also deletes windows queued for destruction
    }
    wxYield();
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // The last turn or the sleep after it may have made the condition true, so it is asked
        // once more at the deadline. A slow handler can still carry the wait past the timeout.
        if (std::chrono::steady_clock::now() >= deadline) return done();
        RunPendingOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Unlike WaitFor it has no early way out; a zero duration runs no turn at all.
void Pump(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
        RunPendingOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

wxImage CaptureWindow(wxWindow* window) {
    // Read straight from the X server: window DCs cannot be read back on GTK 3, and the
    // toolkit's screen DC keeps serving its first copy of the screen.
    const wxRect rect = window->GetScreenRect();
    // Callers get an image that is not ok for an empty window, an unreachable display or a failed
    // read.
    if (rect.IsEmpty()) return wxImage();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return wxImage();
    wxImage image;
    if (XImage* pixels = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, rect.width,
                                   rect.height, AllPlanes, ZPixmap)) {
        image.Create(rect.width, rect.height);
        // Scales the masked bits of one colour to 0..255, whatever their width. Mask 0xf800 gives
        // shift 11 and top 31, so a field value of 16 becomes 16 * 255 / 31 = 131; an eight-bit
        // field keeps its value.
        const auto channel = [](unsigned long pixel, unsigned long mask) {
            // A zero mask has no lowest set bit to count to, and would make the divisor zero.
            if (mask == 0) return 0ul;
            const int shift = __builtin_ctzl(mask);
            const unsigned long top = mask >> shift;
            return ((pixel & mask) >> shift) * 255 / top;
        };
        for (int y = 0; y < rect.height; ++y) {
            for (int x = 0; x < rect.width; ++x) {
                const unsigned long pixel = XGetPixel(pixels, x, y);
                image.SetRGB(x, y, channel(pixel, pixels->red_mask),
                             channel(pixel, pixels->green_mask), channel(pixel, pixels->blue_mask));
            }
        }
        XDestroyImage(pixels);
    }
    XCloseDisplay(display);
    return image;
}

bool WaitForWindowManager(std::chrono::milliseconds timeout) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    // A running window manager names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool running = WaitFor(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // The call also returns Success when the property does not exist, with a count of 0,
            // so the count has to be checked as well.
            const bool found =
                XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                   XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                count == 1;
            // Xlib allocates the data anew for each successful poll, and it can be non-null even
            // when no item came back.
            if (data != nullptr) XFree(data);
            return found;
        },
        timeout);
    XCloseDisplay(display);
    return running;
}

void SettlePosition(wxWindow* window) {
    // A frameless window's client area starts at its outer corner, and the client origin
    // is asked of the X server.
    const auto where = [window] { return window->ClientToScreen(wxPoint(0, 0)); };
    // Most of the work is in waiting: when both positions come to agree within a second, the
    // window is not moved.
    if (WaitFor([&] { return where() == window->GetPosition(); }, std::chrono::seconds(1))) return;
    window->Move(where());
    // The origin is asked afresh on each poll, and the events the move causes are handled before
    // the caller goes on.
    WaitFor([&] { return where() == window->GetPosition(); }, std::chrono::seconds(1));
}

// The outer collector is saved before the body replaces current_, so collectors can nest: the
// innermost gets the reports, and the one around it takes over again afterwards. They must end in
// reverse order of creation, as scoped objects do.
AssertReports::AssertReports() : outer_(current_), previous_(wxSetAssertHandler(Collect)) {
    current_ = this;
}

AssertReports::~AssertReports() {
    wxSetAssertHandler(previous_);
    current_ = outer_;
}

// The toolkit takes a plain function pointer, so this is static and finds its object through
// current_. It only records the message, and execution continues after the failed assertion.
void AssertReports::Collect(const wxString&, int, const wxString&, const wxString&,
                            const wxString& msg) {
    current_->messages_.push_back(std::string(msg.utf8_str()));
}

bool AssertReports::Has(const std::string& message) const {
    return std::find(messages_.begin(), messages_.end(), message) != messages_.end();
}

void GuiTest::SetUp() {
    parent_ = new wxFrame(nullptr, wxID_ANY, "test parent", wxDefaultPosition, wxSize(1000, 700));
}

void GuiTest::TearDown() {
    // Destroying a frame only queues it for deletion; the turn below carries that out, along with
    // its child windows, before the next test starts.
    parent_->Destroy();
    parent_ = nullptr;
    RunPendingOnce();
}

}  // namespace trovel::test
