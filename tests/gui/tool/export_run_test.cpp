// Export runs in real windows: started from the tool bar and the menus, the folder
// question, the file-exists question answered through the dialog itself, progress, stops
// by Cancel and by the close box, and the end-of-run messages.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/shell_fixture.h"
#include "data/catalog_category.h"
#include "data/export_catalog_info.h"
#include "data/export_item_info.h"
#include "data/export_result.h"
#include "data/file_exist_data.h"
#include "data/list_columns.h"
#include "data/option_data.h"
#include "data/picture_icon_view_data.h"
#include "data/picture_list_view_data.h"
#include "thread/export_naming.h"
#include "thread/hand_off.h"
#include "tool/fake_opener.h"
#include "util/plist_reader.h"
#include "util/rk_string_helper.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_view.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/dialog/file_exist_dialog.h"
#include "window/tool/tool_bar.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using trovel::test::Pump;
using trovel::test::Sandbox;
using trovel::test::ShellTest;
using trovel::test::WaitFor;

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

std::string RenamedCopy(const std::string& name, int n) {
    return Utf8(ExportNaming::RenamedCopy(wxString::FromUTF8(name), n));
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry under `folder`, relative, sorted.
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Answers the run's questions as a user would: the folder chooser with a path or Cancel, the
// file-exists question by pressing its buttons (with "Apply to all" if asked), and message boxes
// with Yes or No. The progress dialog runs for real.
class RunDialogs : public wxModalDialogHook {
public:
    RunDialogs() {
        Register();
        ToolBar::SetFolderChooserForTesting([this](const wxString& proposed) {
            chooser_defaults.push_back(Utf8(proposed));
            return chosen_folder;
        });
    }
    ~RunDialogs() override {
        ToolBar::SetFolderChooserForTesting(nullptr);
        Unregister();
    }

    wxString chosen_folder;  // empty: the chooser is cancelled
    int exists_button = ids::kFileExistSkip;
    bool apply_to_all = false;
    int message_answer = wxID_NO;
    std::function<void(wxProgressDialog*)> on_progress;  // when the progress dialog runs

    std::vector<std::string> chooser_defaults;  // the chooser's default path, per showing
    std::vector<std::string> questions;         // the file-exists questions
    std::vector<std::string> messages;          // the message boxes
    int progress_dialogs = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(Utf8(box->GetMessage()));
            return message_answer;
        }
        if (auto* question = dynamic_cast<FileExistDialog*>(dialog)) {
            for (wxWindow* child : question->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child))
                    questions.push_back(Utf8(text->GetLabelText()));
            // Pressed once the dialog runs, so its own handlers end it.
            question->CallAfter([this, question] {
                if (auto* box = dynamic_cast<wxCheckBox*>(question->FindWindow(402)))
                    box->SetValue(apply_to_all);
                wxCommandEvent press(wxEVT_BUTTON, exists_button);
                press.SetEventObject(question->FindWindow(exists_button));
                question->ProcessWindowEvent(press);
            });
            return wxID_NONE;
        }
        if (auto* progress = dynamic_cast<wxProgressDialog*>(dialog)) {
            ++progress_dialogs;
            if (on_progress) on_progress(progress);
            return wxID_NONE;
        }
        ADD_FAILURE() << "unexpected dialog " << Utf8(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class ExportRunTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        out_ = Sandbox::Current().FreshDir("export");
        saved_ = OptionData::data_;
        OptionData::data_.select_folder = false;
        OptionData::data_.show_finished = true;
        OptionData::data_.copy_rule = AskMe;
        OptionData::data_.music_path = wxString::FromUTF8((out_ / "Music").string());
    }
    void TearDown() override {
        OptionData::data_ = saved_;
        ShellTest::TearDown();
    }

    // The frame on the given devices, detected, the first one chosen.
    void StartOn() {
        CreateFrame();
        ASSERT_TRUE(DetectAndWait());
        ASSERT_GE(AppData::current_device_list_.count, 1);
    }

    // A device whose music list holds `items`, each with a media file of its size.
    void AddMusicDevice(const std::vector<simdev::Item>& items, const simdev::Controls& controls) {
        simdev::Device device = AddDevice("pod", "Pod", controls);
        device.WriteList(simdev::ListKind::Music, items);
        device.AddMediaFor(items);
    }

    // Runs `command` inside a running event loop, as a click would; returns when it has
    // returned (a run included).
    static void InEventLoop(const std::function<void()>& command) {
        wxGUIEventLoop loop;
        wxGetApp().CallAfter([&] {
            command();
            loop.Exit();
        });
        loop.Run();
    }

    // Presses the tool bar's Export button.
    static void PressExport() {
        InEventLoop([] {
            wxCommandEvent press(wxEVT_BUTTON, ids::kExportButton);
            wxGetApp().tool_bar_->ProcessWindowEvent(press);
        });
    }

    // Chooses a menu command of the frame's menu bar.
    static void ChooseMenu(int id) {
        InEventLoop([id] {
            wxCommandEvent choose(wxEVT_MENU, id);
            choose.SetEventObject(wxGetApp().main_frame_);
            wxGetApp().main_frame_->ProcessWindowEvent(choose);
        });
    }

    // Selects the navigation node whose label starts with `label`.
    static void ChooseNode(const std::string& label) {
        wxTreeCtrl* tree = wxGetApp().navigation_tree_ctrl_;
        std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& item) {
            if (Utf8(tree->GetItemText(item)).rfind(label, 0) == 0) return item;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie))
                if (wxTreeItemId found = find(child); found.IsOk()) return found;
            return wxTreeItemId();
        };
        const wxTreeItemId node = find(tree->GetRootItem());
        ASSERT_TRUE(node.IsOk()) << label;
        tree->SelectItem(node);
        Pump(50ms);
    }

    // The expected file names of the selected device's music items.
    static std::vector<std::string> MusicNames() {
        const DeviceContext& device =
            AppData::current_device_list_.devices[AppData::current_device_list_.selected];
        std::vector<std::string> names;
        for (plist_t item : PlistReader::ItemDicts(device.music_list))
            names.push_back(Utf8(ExportNaming::FileName(PlistReader::Text(item, "title"),
                                                        PlistReader::Text(item, "path"))));
        return names;
    }

    fs::path Music() const { return out_ / "Music"; }

    fs::path out_;
    OptionConfig saved_;
};

// The whole Music list of the demo device from the tool bar's Export: one clash answered
// "Rename" with "Apply to all", every item exported, the user's file left as it was.
TEST_F(ExportRunTest, WholeRunFromTheToolBarOnTheDemoDevice) {
    simdev::WriteDemoRoot(Sandbox::Current().DeviceRoot());
    StartOn();
    const std::vector<std::string> names = MusicNames();
    ASSERT_GE(names.size(), 3u);
    fs::create_directories(Music());
    std::ofstream(Music() / names[0]) << "mine";
    std::ofstream(Music() / names[2]) << "mine too";

    RunDialogs dialogs;
    dialogs.exists_button = ids::kFileExistRename;
    dialogs.apply_to_all = true;
    PressExport();

    EXPECT_EQ(dialogs.progress_dialogs, 1);
    ASSERT_EQ(dialogs.questions.size(), 1u);  // the second clash takes the first answer
    wxString question = wxString::FromUTF8(dialogs.questions[0]);
    question.Replace("\n", "");  // broken to the dialog's width
    EXPECT_EQ(Utf8(question),
              "This file or directory \"" + (Music() / names[0]).string() + "\" already exists.");
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Export finished! Would you like to open the export folder "
                                        "now?"}));
    std::vector<std::string> expected = names;
    for (int i : {0, 2}) expected.push_back(RenamedCopy(names[i], 1));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Tree(Music()), expected);
    EXPECT_EQ(ReadAll(Music() / names[0]), "mine");
    EXPECT_EQ(ReadAll(Music() / names[2]), "mine too");
    EXPECT_EQ(wxGetApp().progress_dialog_, nullptr);
    // The next run asks again.
    EXPECT_EQ(OptionData::data_.apply_all_rule, Rename);
}

// A second run with Rename doubles the files and leaves the first ones as they were.
TEST_F(ExportRunTest, SecondRunWithRenameDoublesTheFiles) {
    simdev::WriteDemoRoot(Sandbox::Current().DeviceRoot());
    StartOn();
    OptionData::data_.copy_rule = Rename;
    OptionData::data_.show_finished = false;
    RunDialogs dialogs;
    PressExport();
    const std::vector<std::string> first = Tree(Music());
    ASSERT_EQ(first.size(), MusicNames().size());
    std::map<std::string, std::pair<ino_t, std::string>> before;
    for (const std::string& name : first) {
        struct stat st;
        ASSERT_EQ(stat((Music() / name).c_str(), &st), 0);
        before[name] = {st.st_ino, ReadAll(Music() / name)};
    }

    PressExport();
    std::vector<std::string> expected = first;
    for (const std::string& name : first) expected.push_back(RenamedCopy(name, 1));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Tree(Music()), expected);
    for (const auto& [name, old] : before) {
        struct stat st;
        ASSERT_EQ(stat((Music() / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, old.first) << name;
        EXPECT_TRUE(ReadAll(Music() / name) == old.second) << name;
        EXPECT_TRUE(ReadAll(Music() / RenamedCopy(name, 1)) == old.second) << name;
    }
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Cancel and the close box during a slow copy end the run within a second, with nothing
// left behind and no message; the close box never keeps the window waiting.
TEST_F(ExportRunTest, StopDuringASlowCopyEndsTheRunAtOnce) {
    simdev::Controls controls;
    controls.chunk_bytes = 4096;
    controls.chunk_delay_ms = 20;  // 256 chunks: five seconds for the file
    AddMusicDevice({{.title = "Slow", .path = "/Music/slow.mp3", .size = 1024 * 1024},
                    {.title = "Next", .path = "/Music/next.mp3", .size = 10}},
                   controls);
    StartOn();
    for (const bool close_box : {false, true}) {
        SCOPED_TRACE(close_box ? "close box" : "Cancel");
        fs::remove_all(Music());
        RunDialogs dialogs;
        wxTimer timer;
        Clock::time_point stopped_at{};
        Clock::duration handler_took{};
        dialogs.on_progress = [&](wxProgressDialog* dialog) {
            timer.Bind(wxEVT_TIMER, [&, dialog](wxTimerEvent&) {
                stopped_at = Clock::now();
                if (close_box) {
                    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
                    close.SetEventObject(dialog);
                    close.SetCanVeto(true);
                    dialog->ProcessWindowEvent(close);
                } else {
                    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
                    ASSERT_NE(cancel, nullptr);
                    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
                    press.SetEventObject(cancel);
                    cancel->ProcessWindowEvent(press);
                }
                handler_took = Clock::now() - stopped_at;
            });
            timer.StartOnce(300);
        };
        PressExport();
        const auto took = Clock::now() - stopped_at;
        ASSERT_NE(stopped_at, Clock::time_point{});
        EXPECT_LT(took, 1s);
        EXPECT_LT(handler_took, 50ms);
        EXPECT_EQ(Tree(Music()), std::vector<std::string>{});
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(wxGetApp().progress_dialog_, nullptr);
    }
}

// A real click on the progress dialog's Cancel button stops the run.
TEST_F(ExportRunTest, RealInputCancelClickStopsTheRun) {
    simdev::Controls controls;
    controls.chunk_bytes = 4096;
    controls.chunk_delay_ms = 20;
    AddMusicDevice({{.title = "Slow", .path = "/Music/slow.mp3", .size = 1024 * 1024}}, controls);
    StartOn();
    RunDialogs dialogs;
    wxTimer timer;
    Clock::time_point clicked{};
    dialogs.on_progress = [&](wxProgressDialog* dialog) {
        timer.Bind(wxEVT_TIMER, [&, dialog](wxTimerEvent&) {
            wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            wxUIActionSimulator input;
            input.MouseMove(cancel->GetScreenRect().GetPosition() + wxPoint(10, 10));
            Pump(100ms);
            clicked = Clock::now();
            input.MouseClick();
        });
        timer.StartOnce(400);
    };
    PressExport();
    ASSERT_NE(clicked, Clock::time_point{});
    EXPECT_LT(Clock::now() - clicked, 1s);
    EXPECT_EQ(Tree(Music()), std::vector<std::string>{});
    EXPECT_TRUE(dialogs.messages.empty());
}

// A failed item: the end says how many failed and why, and still offers the folder.
TEST_F(ExportRunTest, FailedItemIsReportedAndTheFolderStillOffered) {
    simdev::Controls controls;
    controls.fail_after_bytes = 1000;
    AddMusicDevice({{.title = "Small", .path = "/Music/small.mp3", .size = 10},
                    {.title = "Big", .path = "/Music/big.mp3", .size = 5000}},
                   controls);
    StartOn();
    OptionData::data_.show_finished = false;  // a failure is told all the same
    trovel::test::FakeOpener opener;
    RunDialogs dialogs;
    dialogs.message_answer = wxID_YES;
    PressExport();
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"1 of 2 files could not be exported.\n\"Big\": The device "
                                        "was disconnected.\n\nWould you like to open the export "
                                        "folder now?"}));
    EXPECT_EQ(opener.NextCall(), std::vector<std::string>{Music().string()});
    EXPECT_EQ(Tree(Music()), std::vector<std::string>{"Small.mp3"});
}

// Where a run goes: the configured folder, made with all its levels; the chooser when the
// options ask for it or the folder is empty or relative; no run when it is cancelled or
// the folder cannot be made.
TEST_F(ExportRunTest, TheFolderQuestion) {
    AddMusicDevice({{.title = "Song", .path = "/Music/s.mp3", .size = 3}}, {});
    StartOn();
    OptionData::data_.show_finished = false;
    const fs::path chosen = out_ / "chosen";
    std::ofstream(out_ / "blocker") << "a file";
    const struct {
        const char* name;
        bool select_folder;
        std::string configured;
        bool chooser_answers;
        bool asks;
        std::string lands;  // empty: no run
    } cases[] = {
        {"configured, three levels missing", false, (out_ / "a/b/c").string(), false, false,
         (out_ / "a/b/c").string()},
        {"asked, answered", true, (out_ / "d").string(), true, true, chosen.string()},
        {"asked, cancelled", true, (out_ / "e").string(), false, true, ""},
        {"empty, answered", false, "", true, true, chosen.string()},
        {"empty, cancelled", false, "", false, true, ""},
        {"relative, answered", false, "Music", true, true, chosen.string()},
        {"relative, cancelled", false, "Music", false, true, ""},
        {"cannot be made", false, (out_ / "blocker/x").string(), false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(chosen);
        OptionData::data_.select_folder = c.select_folder;
        OptionData::data_.music_path = wxString::FromUTF8(c.configured);
        RunDialogs dialogs;
        if (c.chooser_answers) dialogs.chosen_folder = wxString::FromUTF8(chosen.string());
        PressExport();
        EXPECT_EQ(dialogs.chooser_defaults.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(dialogs.progress_dialogs, c.lands.empty() ? 0 : 1);
        if (!c.lands.empty()) {
            EXPECT_EQ(Tree(c.lands), std::vector<std::string>{"Song.mp3"});
        }
        EXPECT_FALSE(fs::exists("Music"));  // never relative to the working folder
        if (std::string(c.name) == "cannot be made") {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].rfind("The export folder \"", 0), 0u)
                << dialogs.messages[0];
        }
        if (c.select_folder) {
            EXPECT_EQ(dialogs.chooser_defaults, std::vector<std::string>{c.configured});
        }
    }
}

// Every whole-category command of the File menu and both "Export Selected" pop-ups of the
// tree put each item of their list into their category's folder, books packed and groups
// in sub-folders.
TEST_F(ExportRunTest, EveryCategoryCommandExportsItsList) {
    simdev::WriteDemoRoot(Sandbox::Current().DeviceRoot());
    StartOn();
    OptionData::data_.copy_rule = Rename;  // a category may hold two items of one title
    OptionData::data_.show_finished = false;
    for (const CatalogCategory& category : kCatalogCategories)
        OptionData::data_.*category.export_folder =
            wxString::FromUTF8((out_ / category.label).string());
    const DeviceContext& device =
        AppData::current_device_list_.devices[AppData::current_device_list_.selected];
    RunDialogs dialogs;

    auto files = [](const fs::path& folder) {
        std::vector<std::string> found;
        if (fs::exists(folder))
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.is_regular_file())
                    found.push_back(entry.path().lexically_relative(folder).string());
        std::sort(found.begin(), found.end());
        return found;
    };
    for (const CatalogCategory& category : kCatalogCategories) {
        SCOPED_TRACE(category.label);
        const plist_t list = device.*category.list;
        size_t items = 0;
        std::vector<plist_t> groups;
        if (category.group_name_key) {
            groups = PlistReader::ArrayDicts(list);
            for (plist_t group : groups) items += PlistReader::ItemDicts(group).size();
        } else {
            items = PlistReader::ItemDicts(list).size();
        }
        ASSERT_GT(items, 0u);
        ChooseMenu(ExportCommandId(category.type));
        const std::vector<std::string> exported = files(out_ / category.label);
        EXPECT_EQ(exported.size(), items);
        for (const std::string& file : exported) {
            const fs::path path(file);
            if (category.type == kCatalogBook) {
                EXPECT_EQ(path.extension(), ".epub");
            }
            // Group members sit in their group's folder, the others directly in the folder.
            EXPECT_EQ(std::distance(path.begin(), path.end()), category.group_name_key ? 2 : 1)
                << file;
        }

        // One group from its node's pop-up menu: just its items, in its folder.
        if (!groups.empty()) {
            fs::remove_all(out_ / category.label);
            plist_t group = groups.back();
            std::unique_ptr<wxMenu> menu(
                wxGetApp().left_pane_->CreateNavigationPopupMenu(category.group_type, group));
            InEventLoop([&] {
                wxCommandEvent chosen(wxEVT_MENU, ExportCommandId(category.group_type));
                chosen.SetEventObject(menu.get());
                menu->ProcessEvent(chosen);
            });
            const std::vector<std::string> one = files(out_ / category.label);
            EXPECT_EQ(one.size(), PlistReader::ItemDicts(group).size());
            const std::string folder = Utf8(RkStringHelper::GuardFileName(
                RkStringHelper::MakeFileName(PlistReader::Text(group, category.group_name_key))));
            for (const std::string& file : one)
                EXPECT_EQ(fs::path(file).begin()->string(), folder) << file;
        }
    }
    EXPECT_EQ(dialogs.progress_dialogs, kCatalogCategoryCount + 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

// In the content list the Export button takes the checked rows, or every row when none is
// checked; Export Checked takes only checked rows and does nothing without them.
TEST_F(ExportRunTest, ContentListExportsCheckedRowsOrAll) {
    simdev::WriteDemoRoot(Sandbox::Current().DeviceRoot());
    StartOn();
    OptionData::data_.show_finished = false;
    OptionData::data_.copy_rule = Replace;
    ChooseNode("Music");
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetItemCount(), 3);
    RunDialogs dialogs;

    ChooseMenu(ids::kExportChecked);
    EXPECT_EQ(dialogs.progress_dialogs, 0);

    list->SetToggleValue(true, 0, 0);
    list->SetToggleValue(true, 2, 0);
    ChooseMenu(ids::kExportChecked);
    const std::vector<std::string> expected = {
        Utf8(ExportNaming::FileName(list->GetTextValue(0, 2), "x.wav")),
        Utf8(ExportNaming::FileName(list->GetTextValue(2, 2), "x.wav"))};
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Tree(Music()), sorted);

    fs::remove_all(Music());
    PressExport();
    EXPECT_EQ(Tree(Music()), sorted);

    fs::remove_all(Music());
    list->SetToggleValue(false, 0, 0);
    list->SetToggleValue(false, 2, 0);
    PressExport();
    EXPECT_EQ(Tree(Music()).size(), static_cast<size_t>(list->GetItemCount()));
    EXPECT_EQ(dialogs.progress_dialogs, 3);
}

// In the thumbnails the Export button takes the selected pictures, or all of them when none
// is selected, and the check boxes play no part; in the picture list the checked rows.
TEST_F(ExportRunTest, PictureViewsExportTheirSelectionOrAll) {
    simdev::WriteDemoRoot(Sandbox::Current().DeviceRoot());
    StartOn();
    OptionData::data_.show_finished = false;
    OptionData::data_.copy_rule = Replace;
    const fs::path folder = out_ / "Camera Roll";
    OptionData::data_.camera_roll_path = wxString::FromUTF8(folder.string());
    ChooseNode("Camera Roll");
    TrovelApp& app = wxGetApp();
    ASSERT_TRUE(app.device_content_view_->RkIsShown(ContentCameraRollIconView));
    RkIconView* icons = app.camera_roll_icon_view_;
    ASSERT_GE(icons->GetItemCount(), 3);
    auto name_of = [&](long item) {
        const auto* data = reinterpret_cast<const PictureIconViewData*>(icons->GetItemData(item));
        return Utf8(ExportNaming::FileName(data->name, data->path));
    };
    RunDialogs dialogs;

    PressExport();
    EXPECT_EQ(Tree(folder).size(), static_cast<size_t>(icons->GetItemCount()));

    fs::remove_all(folder);
    icons->Select(0);
    icons->Select(2);
    PressExport();
    std::vector<std::string> selected = {name_of(0), name_of(2)};
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(Tree(folder), selected);

    fs::remove_all(folder);
    ChooseMenu(ids::kExportChecked);
    EXPECT_EQ(Tree(folder), selected);

    // The list of the same pictures: its check boxes count, not the thumbnails' selection.
    InEventLoop([] {
        wxCommandEvent press(wxEVT_BUTTON, ids::kListViewButton);
        wxGetApp().tool_bar_->ProcessWindowEvent(press);
    });
    ASSERT_TRUE(app.device_content_view_->RkIsShown(ContentCameraRollListView));
    RkDataViewListCtrl* list = app.camera_roll_list_view_;
    fs::remove_all(folder);
    list->SetToggleValue(true, 1, kPictureCheck);
    PressExport();
    const auto* row = dynamic_cast<PictureListViewData*>(list->GetRowData(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Tree(folder), std::vector<std::string>{Utf8(ExportNaming::FileName(
                                list->GetTextValue(1, kPictureTitle), row->path))});
    EXPECT_EQ(dialogs.progress_dialogs, 4);
}

// Titles of every length and script: the dialog keeps the width it was given and Cancel
// stays where the user aims at it for the whole run.
TEST_F(ExportRunTest, ProgressDialogKeepsItsSizeAndCancelItsPlace) {
    simdev::Controls controls;
    controls.chunk_bytes = 1024;
    controls.chunk_delay_ms = 40;  // each item on screen for a few polls
    AddMusicDevice({{.title = "Morning Light", .path = "/Music/a.mp3", .size = 3072},
                    {.title = std::string(400, 'W'), .path = "/Music/b.mp3", .size = 3072},
                    {.title = "Quiet Harbour & Co", .path = "/Music/c.mp3", .size = 3072},
                    {.title = "\u6e2f\u306e\u671d\u713c\u3051\u3068\u9759\u304b\u306a"
                              "\u6d77\u306e\u6b4c\u58f0\u304c\u9060\u304f\u307e\u3067"
                              "\u97ff\u304f\u591c\u660e\u3051\u306e\u6b4c\u5531",
                     .path = "/Music/d.mp3",
                     .size = 3072},
                    {.title = "i", .path = "/Music/e.mp3", .size = 3072}},
                   controls);
    StartOn();
    RunDialogs dialogs;
    struct Look {
        wxSize size;
        wxPoint cancel;
        int label_width;
        int text_width;
    };
    std::map<std::string, Look> seen;  // item text -> what the dialog looked like
    std::vector<std::string> changes;
    wxTimer poll;
    dialogs.on_progress = [&](wxProgressDialog* dialog) {
        EXPECT_EQ(dialog->GetSize().GetWidth(), 500);
        poll.Bind(wxEVT_TIMER, [&, dialog](wxTimerEvent&) {
            wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            for (wxWindow* child : dialog->GetChildren()) {
                auto* label = dynamic_cast<wxStaticText*>(child);
                if (label == nullptr || !label->GetLabelText().StartsWith("Exporting")) continue;
                const Look look{dialog->GetSize(), cancel->GetScreenPosition(),
                                label->GetSize().GetWidth(),
                                label->GetTextExtent(label->GetLabel()).GetWidth()};
                const std::string text = Utf8(label->GetLabelText());
                seen.emplace(text, look);
                if (!changes.empty() && changes.back() == text) continue;
                changes.push_back(text);
            }
        });
        poll.Start(5);
    };
    PressExport();
    poll.Stop();
    ASSERT_EQ(Tree(Music()).size(), 5u);
    // Every item was seen, each as it was announced in turn.
    ASSERT_EQ(changes.size(), 5u);
    const Look& first = seen.at(changes.front());
    EXPECT_EQ(first.size.GetWidth(), 500);
    for (const std::string& text : changes) {
        SCOPED_TRACE(text);
        const Look& look = seen.at(text);
        EXPECT_EQ(look.size, first.size);
        EXPECT_EQ(look.cancel, first.cancel);
        // The text shows whole, however long it is.
        EXPECT_LE(look.text_width, look.label_width);
        EXPECT_LE(look.label_width, look.size.GetWidth());
    }
    EXPECT_NE(changes[1].find("W..."), std::string::npos) << changes[1];
    EXPECT_EQ(changes[2], "Exporting 3 of 5 files: Quiet Harbour & Co");
}

// The progress dialog shows the worker's value of the current file but never reaches its
// maximum; the item text shows as it is, "&" included, on one line.
TEST_F(ExportRunTest, ProgressDialogShowsTheWorkersValuesBelowItsMaximum) {
    simdev::WriteDemoRoot(Sandbox::Current().DeviceRoot());
    StartOn();
    RunDialogs dialogs;
    std::vector<int> shown;
    std::string text;
    auto* tool_bar = wxGetApp().tool_bar_;
    InEventLoop([&] {
        wxProgressDialog dialog("Export", "x", 10000, wxGetApp().main_frame_,
                                wxPD_CAN_ABORT | wxPD_SMOOTH);
        wxGetApp().progress_dialog_ = &dialog;
        AppData::stop_export_device_file_ = false;
        // The worker's side of the hand-offs, from a thread of its own.
        std::thread worker([&] {
            wxThreadEvent item(wxEVT_THREAD, ids::kCurrentExportFile);
            item.SetString("Exporting 1 of 2 files: Rock & Roll\nLive");
            HandOff::Run(AppData::update_current_export_file_lock_,
                         AppData::update_current_export_file_cond_, tool_bar, item);
            for (int value : {0, 5000, 9999, 10000, 10001, -1}) {
                wxThreadEvent step(wxEVT_THREAD, ids::kProgressStep);
                step.SetInt(value);
                HandOff::Run(AppData::update_current_progress_step_lock_,
                             AppData::update_current_progress_step_cond_, tool_bar, step);
                wxGetApp().CallAfter([&] { shown.push_back(dialog.GetValue()); });
            }
        });
        WaitFor([&] { return shown.size() == 6; });
        worker.join();
        for (wxWindow* child : dialog.GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                if (label->GetLabelText().StartsWith("Exporting"))
                    text = Utf8(label->GetLabelText());
        wxGetApp().progress_dialog_ = nullptr;
    });
    EXPECT_EQ(shown, (std::vector<int>{0, 5000, 9999, 9999, 0, 0}));
    EXPECT_EQ(text, "Exporting 1 of 2 files: Rock & Roll Live");
    EXPECT_FALSE(AppData::stop_export_device_file_);
}

// The file-exists question: closing it skips; after a stop it is not shown at all and the
// worker goes on at once.
TEST_F(ExportRunTest, FileExistsQuestionClosedOrAfterAStop) {
    simdev::WriteDemoRoot(Sandbox::Current().DeviceRoot());
    StartOn();
    auto* tool_bar = wxGetApp().tool_bar_;
    struct Closer : wxModalDialogHook {
        int shown = 0;
        int Enter(wxDialog*) override {
            ++shown;
            return wxID_CANCEL;  // the close box
        }
        void Exit(wxDialog*) override {}
    } closer;
    closer.Register();
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "after a stop" : "closed");
        AppData::stop_export_device_file_ = stopped;
        closer.shown = 0;
        FileExistData data(wxString::FromUTF8("/x/Caf\xc3\xa9 & Bar.mp3"));
        data.answer = 0;
        OptionData::data_.apply_all_rule = AskMe;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            HandOff::Run(AppData::show_file_exist_dialog_lock_,
                         AppData::show_file_exist_dialog_cond_, tool_bar, ids::kFileExists, &data);
            done = true;
        });
        InEventLoop([&] { WaitFor([&] { return done.load(); }); });
        worker.join();
        EXPECT_EQ(closer.shown, stopped ? 0 : 1);
        EXPECT_EQ(data.answer, stopped ? 0 : int(Skip));
        EXPECT_EQ(OptionData::data_.apply_all_rule, AskMe);
    }
    closer.Unregister();
    AppData::stop_export_device_file_ = false;
}

}  // namespace
