// Support for the tests of the main frame and detection: simulated devices in the
// sandbox, a main frame built as start-up builds it, and message boxes captured.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/ids.h"
#include "gui_test.h"
#include "sandbox.h"
#include "sim_device_builder.h"
#include "window/client/left_pane.h"

namespace trovel::test {

/// Records every modal dialog instead of showing it; message boxes answer OK.
class DialogRecorder : public wxModalDialogHook {
public:
    struct Shown {
        std::string caption;
        std::string message;
    };

    /// `pump_ms`: how long each "box" stays up, running the event loop meanwhile as a
    /// real modal box would.
    explicit DialogRecorder(int pump_ms = 0) : pump_ms_(pump_ms) { Register(); }
    ~DialogRecorder() override { Unregister(); }

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const Shown& s : shown_) result.push_back(s.message);
        return result;
    }
    /// The most boxes that were up at once.
    int max_depth() const { return max_depth_; }

protected:
    int Enter(wxDialog* dialog) override {
        Shown shown;
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            shown.caption = box->GetCaption().utf8_str();
            shown.message = box->GetMessage().utf8_str();
        } else {
            shown.caption = dialog->GetTitle().utf8_str();
        }
        shown_.push_back(shown);
        max_depth_ = std::max(max_depth_, ++depth_);
        if (pump_ms_ > 0) Pump(std::chrono::milliseconds(pump_ms_));
        --depth_;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    int pump_ms_;
    int depth_ = 0;
    int max_depth_ = 0;
    std::vector<Shown> shown_;
};

/// Simulated devices in the test's own root, detection state reset, and a main frame that
/// is closed (and waited for) at the end.
class ShellTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        root_ = std::make_unique<simdev::Root>(Sandbox::Current().DeviceRoot());
        ResetState();
    }

    void TearDown() override {
        if (wxGetApp().main_frame_) {
            EXPECT_TRUE(CloseAndWait());
        }
        // No detection may outlive the test.
        EXPECT_TRUE(WaitFor([] { return LiveWorkers() == 0; }));
        ResetState();
        GuiTest::TearDown();
    }

    static void ResetState() {
        // The saved rows outlive a test's frame; the next test must not see them.
        AppData::public_list_view_copy_.Clear();
        wxMutexLocker lock(AppData::detecting_device_lock_);
        AppData::detecting_device = 0;
        AppData::live_detections_ = 0;
        AppData::live_workers_ = 0;
    }

    static int LiveWorkers() {
        wxMutexLocker lock(AppData::detecting_device_lock_);
        return AppData::live_workers_;
    }

    static int DetectingDevice() {
        wxMutexLocker lock(AppData::detecting_device_lock_);
        return AppData::detecting_device;
    }

    simdev::Root& Devices() { return *root_; }

    /// Adds a device with typical information named `name`.
    simdev::Device AddDevice(const std::string& id, const std::string& name,
                             const simdev::Controls& controls = {}) {
        simdev::Device device = root_->AddDevice(id, simdev::TypicalInfo(name, "iPad"));
        device.WriteControls(controls);
        return device;
    }

    /// The main frame with every pane, as start-up creates it (hidden).
    TrovelFrame* CreateFrame() {
        auto* frame =
            new TrovelFrame(nullptr, wxID_ANY, "Trovel test", wxDefaultPosition, wxDefaultSize);
        wxGetApp().main_frame_ = frame;
        return frame;
    }

    /// Starts a detection on the left pane and waits until it has been handled.
    bool DetectAndWait() {
        wxGetApp().left_pane_->RkDetectDevice();
        return WaitForDetection();
    }

    /// Waits until no detection runs and the end-of-detection handler ran.
    static bool WaitForDetection(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return WaitFor(
            [] {
                return DetectingDevice() == 0 && wxGetApp().refresh_button_ &&
                       wxGetApp().refresh_button_->IsEnabled();
            },
            timeout);
    }

    /// Closes the frame and waits until it is destroyed.
    static bool CloseAndWait() {
        if (TrovelFrame* frame = wxGetApp().main_frame_) frame->Close();
        return WaitFor([] { return wxGetApp().main_frame_ == nullptr; }, std::chrono::seconds(20));
    }

    static std::vector<std::string> ChooserEntries() {
        std::vector<std::string> entries;
        if (wxComboBox* chooser = wxGetApp().selection_combo_box_) {
            for (unsigned i = 0; i < chooser->GetCount(); ++i)
                entries.push_back(std::string(chooser->GetString(i).utf8_str()));
        }
        return entries;
    }

private:
    std::unique_ptr<simdev::Root> root_;
};

}  // namespace trovel::test
