// Event-loop helpers for the GUI tests.
#include "gui_test.h"

#include <thread>

#include <wx/app.h>
#include <wx/utils.h>

namespace trovel::test {

namespace {

void RunPendingOnce() {
    if (wxTheApp) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();  // also deletes windows queued for destruction
    }
    wxYield();
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        RunPendingOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void Pump(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
        RunPendingOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void GuiTest::SetUp() {
    parent_ = new wxFrame(nullptr, wxID_ANY, "test parent", wxDefaultPosition, wxSize(1000, 700));
}

void GuiTest::TearDown() {
    parent_->Destroy();
    parent_ = nullptr;
    RunPendingOnce();
}

}  // namespace trovel::test
