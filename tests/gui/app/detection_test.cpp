// Device detection against simulated devices: what the chooser lists and selects, the
// warnings for devices that fail to open, Refresh, and the work folders it may touch.
#include <clocale>
#include <fstream>

#include <wx/button.h>
#include <wx/treectrl.h>

#include "data/selection_combo_box_data.h"
#include "shell_fixture.h"
#include "util/rk_app_path.h"
#include "window/client/right_pane.h"
#include "window/client/status_bar.h"

using namespace trovel::test;
namespace fs = std::filesystem;

namespace {

// A missing status bar reads as the empty string, the same as a cleared label.
std::string StatusText() {
    StatusBar* status = wxGetApp().status_bar_;
    return status ? std::string(status->status_text_->GetLabel().utf8_str()) : "";
}

// False as soon as one of the controls is locked, not only when all are. A frame without a search
// box is judged by Refresh and the menu item alone. The main frame must exist.
bool ControlsEnabled() {
    TrovelApp& app = wxGetApp();
    wxWindow* search = app.main_frame_->FindWindow(ids::kSearchCtrl);
    return app.refresh_button_->IsEnabled() && (!search || search->IsEnabled()) &&
           app.main_frame_->GetMenuBar()->IsEnabled(ids::kCheckAll);
}

fs::path WorkDir() {
    return fs::path(std::string(RkAppPath::GetTemporaryDir().utf8_str()));
}

// An output stream does not create folders, so the parents come first. The temporary stream closes
// at the end of its statement, which puts the file on disk before the caller goes on.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "keep";
}

}  // namespace

using DetectionTest = ShellTest;

TEST_F(DetectionTest, NoDeviceLeavesTheGettingStartedViewAndUnlocksTheControls) {
    DialogRecorder boxes;
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    EXPECT_TRUE(ChooserEntries().empty());
    EXPECT_EQ(AppData::current_device_list_.count, 0);
    EXPECT_TRUE(wxGetApp().right_pane_->RkIsShown(RightPaneNoDeviceView));
    EXPECT_EQ(StatusText(), "");
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DetectionTest, NoRootAtAllIsNoDevice) {
    fs::remove_all(Sandbox::Current().DeviceRoot());
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    EXPECT_TRUE(ChooserEntries().empty());
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(DetectionTest, ControlsStayLockedWhileADetectionRuns) {
    // The delay keeps the worker busy opening the device, so the checks before WaitForDetection
    // see a detection that has not ended.
    AddDevice("slow", "Slow Pad", {.init_delay_ms = 1500});
    CreateFrame();
    wxGetApp().left_pane_->RkDetectDevice();
    EXPECT_EQ(DetectingDevice(), 1);
    EXPECT_FALSE(ControlsEnabled());
    EXPECT_FALSE(wxGetApp().refresh_button_->IsEnabled());
    EXPECT_FALSE(wxGetApp().main_frame_->GetMenuBar()->IsEnabled(ids::kCheckAll));
    EXPECT_EQ(StatusText(), "Detecting ...");
    EXPECT_TRUE(wxGetApp().right_pane_->RkIsShown(RightPaneNoDeviceView));
    ASSERT_TRUE(WaitForDetection());
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(ChooserEntries(), std::vector<std::string>{"Slow Pad"});
}

TEST_F(DetectionTest, TwelveDevicesFillTenSlots) {
    for (int i = 0; i < 12; ++i) {
        // Padding makes text order agree with number order: the ids run from dev00 to dev11, so
        // slot 9 holds dev09, and dev10 and dev11 get none. Unpadded, dev10 would sort before
        // dev2.
        const std::string id = "dev" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        AddDevice(id, "Pad " + id);
    }
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    const CurrentDeviceList& list = AppData::current_device_list_;
    EXPECT_EQ(list.count, 10);
    EXPECT_EQ(list.devices[9].device_id, "dev09");
    EXPECT_EQ(ChooserEntries().size(), 10u);
    EXPECT_EQ(wxGetApp().selection_combo_box_->GetSelection(), 0);
}

TEST_F(DetectionTest, OnlyTheFirstTenPositionsCountWhateverTheyHold) {
    // A repeated id and an entry that is no id among the first ten do not let the
    // eleventh in.
    using simdev::Value;
    std::vector<Value> ids;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "late"}) {
        AddDevice(id, std::string("Pad ") + id);
        ids.push_back(Value::String(id));
    }
    // Positions 0 to 9 then hold a a 5 b c d e f g b. The second a, the 5 and the second b use up
    // positions without getting a slot, which leaves the 7 devices a to g; late sits at position
    // 10.
    ids.insert(ids.begin() + 1, {Value::String("a"), Value::Uint(5)});
    ids.insert(ids.end() - 1, Value::String("b"));
    ASSERT_EQ(ids.size(), 11u);  // a a 5 b c d e f g b late
    Devices().WriteDeviceList(Value::Array(ids).Build().get());
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    const CurrentDeviceList& list = AppData::current_device_list_;
    EXPECT_EQ(list.count, 7);
    for (int i = 0; i < list.count; ++i) EXPECT_NE(list.devices[i].device_id, "late");
    EXPECT_EQ(ChooserEntries().size(), 7u);
}

TEST_F(DetectionTest, LockedDeviceIsReportedOnceAndTheOtherIsSelected) {
    DialogRecorder boxes;
    AddDevice("a-locked", "Locked Phone", {.init_result = 4});
    AddDevice("b-open", "Open Pad");
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    // A warning can arrive after the detection has ended, so wait for the first one, then handle
    // events a little longer to let an unwanted second one show up.
    ASSERT_TRUE(WaitFor([&] { return !boxes.shown().empty(); }));
    Pump(std::chrono::milliseconds(100));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Warn!");
    EXPECT_EQ(boxes.shown()[0].message, "Device is protected by passcode,unlock it first.");
    EXPECT_EQ(ChooserEntries(), std::vector<std::string>{"Open Pad"});
    EXPECT_EQ(wxGetApp().selection_combo_box_->GetSelection(), 0);
    // The two numbers count different things: the chooser lists only opened devices, so Open Pad
    // is entry 0, while selected is a slot number and the locked device still holds slot 0.
    EXPECT_EQ(AppData::current_device_list_.selected, 1);
    EXPECT_FALSE(AppData::current_device_list_.devices[0].connected);
    EXPECT_TRUE(AppData::current_device_list_.devices[1].connected);
}

TEST_F(DetectionTest, FailuresAreReportedInSlotOrderOneBoxAtATime) {
    // Each box stays up a while, running the event loop as a real one would, so later
    // warnings and the end of the detection arrive while it is shown.
    DialogRecorder boxes(300);
    // Results 3, 4 and 9 lead to three different messages, so the order of the texts below proves
    // the order of the slots. d3 opens in between and must add no box.
    AddDevice("d1", "One", {.init_result = 3});
    AddDevice("d2", "Two", {.init_result = 4});
    AddDevice("d3", "Three");
    AddDevice("d4", "Four", {.init_result = 9});
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    ASSERT_TRUE(WaitFor([&] { return boxes.shown().size() == 3; }));
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(boxes.messages(),
              (std::vector<std::string>{"No device detected, try to connect it.",
                                        "Device is protected by passcode,unlock it first.",
                                        "Device connect failed."}));
    EXPECT_EQ(boxes.max_depth(), 1);
    EXPECT_EQ(ChooserEntries(), std::vector<std::string>{"Three"});
}

TEST_F(DetectionTest, ChooserSortsByNameAndSelectsTheFirstName) {
    // Slot order and name order are opposite here. In byte order Z (0x5A) comes before a (0x61),
    // so finding alpha phone first also shows that case is ignored.
    AddDevice("slot0", "Zulu Pad");
    AddDevice("slot1", "alpha phone");
    bool chosen = false;
    CreateFrame();
    // Command events travel up from the chooser to its parents, so the pane sees the selection. It
    // is bound before the detection, which makes that selection.
    wxGetApp().left_pane_->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) {
        chosen = e.GetId() == ids::kDeviceChooser && e.GetInt() == 0;
        e.Skip();
    });
    ASSERT_TRUE(DetectAndWait());
    EXPECT_EQ(ChooserEntries(), (std::vector<std::string>{"alpha phone", "Zulu Pad"}));
    EXPECT_TRUE(chosen);
    auto* data =
        static_cast<SelectionComboBoxData*>(wxGetApp().selection_combo_box_->GetClientObject(0));
    ASSERT_NE(data, nullptr);
    // Sorting separates entry from slot: entry 0 carries slot 1, and its context refers to the
    // very device object in that slot.
    EXPECT_EQ(data->device_index, 1);
    EXPECT_EQ(data->device_context.device, AppData::current_device_list_.devices[1].device);
    EXPECT_EQ(AppData::current_device_list_.selected, 1);
}

TEST_F(DetectionTest, DeviceWithoutNameIsUnknownDevice) {
    simdev::DeviceInfo info = simdev::TypicalInfo("x", "iPhone");
    info.device_name.reset();
    Devices().AddDevice("nameless", info);
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    EXPECT_EQ(ChooserEntries(), std::vector<std::string>{"Unknown Device"});
}

TEST_F(DetectionTest, RefreshReleasesThePreviousDevicesFirst) {
    AddDevice("first", "First Pad");
    AddDevice("second", "Second Pad");
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    ASSERT_EQ(ChooserEntries().size(), 2u);
    ASSERT_GT(wxGetApp().navigation_tree_ctrl_->GetCount(), 0u);  // the chosen device's tree

    // One device unplugged, the other now slow to open.
    fs::remove_all(Devices().Dir() / "first");
    // Slow enough that the 300 ms of event handling below ends before the device opens, so an
    // empty tree there means nothing of the old devices came back.
    Devices().DeviceFor("second").WriteControls({.init_delay_ms = 800});
    wxCommandEvent click(wxEVT_BUTTON, ids::kRefreshButton);
    click.SetEventObject(wxGetApp().refresh_button_);
    // ProcessEvent runs the handlers before it returns, so the next checks see the state right
    // after the click.
    wxGetApp().refresh_button_->GetEventHandler()->ProcessEvent(click);

    // At once: nothing left that shares the old devices, controls locked.
    EXPECT_TRUE(ChooserEntries().empty());
    EXPECT_EQ(wxGetApp().navigation_tree_ctrl_->GetCount(), 0u);
    EXPECT_FALSE(wxGetApp().refresh_button_->IsEnabled());
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(wxGetApp().navigation_tree_ctrl_->GetCount(), 0u);

    ASSERT_TRUE(WaitForDetection());
    const CurrentDeviceList& list = AppData::current_device_list_;
    // The slots are filled from the start again: the one remaining device takes slot 0, and slot 1
    // must keep nothing of the last detection.
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.devices[0].device_id, "second");
    // The slot the unplugged device left is empty again.
    EXPECT_EQ(list.devices[1].device, nullptr);
    EXPECT_EQ(list.devices[1].info, nullptr);
    EXPECT_EQ(list.devices[1].music_list, nullptr);
    EXPECT_EQ(ChooserEntries(), std::vector<std::string>{"Second Pad"});
}

TEST_F(DetectionTest, EachDetectionStartsWithAFreshWorkFolder) {
    AddDevice("pad", "Pad");
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    const fs::path folder = WorkDir() / "pad";
    ASSERT_TRUE(fs::is_directory(folder / "database"));
    // A leftover that the next detection must wipe. The database folder is checked again
    // afterwards because wiping alone would take it away too.
    Touch(folder / "camera-roll" / "old.jpg");
    ASSERT_TRUE(DetectAndWait());
    EXPECT_TRUE(fs::is_directory(folder / "database"));
    EXPECT_FALSE(fs::exists(folder / "camera-roll"));
}

TEST_F(DetectionTest, HostileIdsNeverRemoveAnythingOutsideTheirOwnFolder) {
    AddDevice("good", "Good Pad");
    AddDevice("other", "Other Pad");
    // Only good and other have a device behind them; the remaining ids fail to open but still get
    // a slot and a work folder.
    Devices().WriteDeviceList(
        {"", ".", "..", "../x", "a/b", "options", "good", "good", "trap", "other"});

    const fs::path work = WorkDir();
    const fs::path outside = Sandbox::Current().FreshDir("outside");
    // One file for each place an id would lead to if it were joined to the work folder as it is:
    // "" and "." to the folder itself, ".." to its parent, "../x" to a sibling, "a/b" two levels
    // down. The last one is reached through the link named trap.
    const std::vector<fs::path> sentinels = {
        work / "options" / "options.xml",
        work / "keep.txt",
        work.parent_path() / "keep.txt",
        work.parent_path() / "x" / "keep.txt",
        work / "a" / "keep.txt",
        work / "a" / "b" / "keep.txt",
        outside / "keep.txt",
    };
    for (const fs::path& file : sentinels) Touch(file);
    // A per-device folder that is a symlink: wiping it must not reach through it.
    fs::create_directory_symlink(outside, work / "trap");

    DialogRecorder boxes;
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    Pump(std::chrono::milliseconds(200));

    for (const fs::path& file : sentinels) EXPECT_TRUE(fs::exists(file)) << file;
    // is_symlink does not follow the link, so this tells that the link itself was removed or
    // replaced.
    EXPECT_FALSE(fs::is_symlink(work / "trap"));
    // "good" is listed once; every id got a slot of its own otherwise.
    const CurrentDeviceList& list = AppData::current_device_list_;
    ASSERT_EQ(list.count, 9);
    int good = 0;
    for (int i = 0; i < list.count; ++i) good += list.devices[i].device_id == "good";
    EXPECT_EQ(good, 1);
    EXPECT_EQ(ChooserEntries(), (std::vector<std::string>{"Good Pad", "Other Pad"}));
    // The unsafe ids work in hashed folders inside the work folder.
    for (const char* id : {"", ".", "..", "../x", "a/b", "options"}) {
        const wxString name = DeviceWorkFolderName(wxString::FromUTF8(id));
        EXPECT_TRUE(fs::is_directory(work / std::string(name.utf8_str()) / "database")) << id;
    }
    EXPECT_EQ(boxes.shown().size(), 7u);  // the six unsafe ids and "trap" do not open
}

TEST_F(DetectionTest, IdsThatAreNotUtf8EachGetAFolderOfTheirOwn) {
    // The bytes 0xFF and 0xFE never occur in UTF-8, so neither id can be decoded. If a failed
    // decoding gave both the same text, they would share one folder, and a detection wipes the
    // folder before it uses it.
    const std::string first =
        "\xFF"
        "pad";
    const std::string second =
        "\xFE"
        "pad";
    AddDevice(first, "First Pad");
    AddDevice(second, "Second Pad");
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    EXPECT_EQ(AppData::current_device_list_.count, 2);
    EXPECT_EQ(ChooserEntries().size(), 2u);
    const fs::path work = WorkDir();
    const wxString first_folder = DeviceWorkFolderName(first);
    const wxString second_folder = DeviceWorkFolderName(second);
    EXPECT_NE(first_folder, second_folder);
    for (const wxString& name : {first_folder, second_folder})
        EXPECT_TRUE(fs::is_directory(work / std::string(name.utf8_str()) / "database")) << name;
}

TEST_F(DetectionTest, NonAsciiIdsAndNamesSurviveTheCLocale) {
    // A hex escape takes in all hex digits that follow, so \xA4d would be read as one number; the
    // literal is split before the d.
    const std::string id =
        "p\xC3\xA4"
        "d-\xE6\x97\xA5";
    const std::string name = "Ana\xE2\x80\x99s Caf\xC3\xA9 & iPad";
    // A null locale only queries. The result is copied because a later setlocale call may
    // overwrite the string it points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    AddDevice(id, name);
    CreateFrame();
    // The result is kept rather than asserted at once: a failed ASSERT leaves the test, and the C
    // locale would stay set for the tests after it.
    const bool detected = DetectAndWait();
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(detected);
    EXPECT_EQ(ChooserEntries(), std::vector<std::string>{name});
    EXPECT_EQ(std::string(AppData::current_device_list_.devices[0].device_id.utf8_str()), id);
    EXPECT_TRUE(fs::is_directory(WorkDir() / id / "database"));
}
