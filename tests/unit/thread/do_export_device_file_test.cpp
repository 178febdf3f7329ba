// The export worker against a simulated device, its GUI side a plain event handler that
// answers the hand-offs: clashes by the copy rule, failures and stops that leave nothing
// behind and harm no existing file, progress values, and the counts of the report.
#include <sys/mount.h>
#include <sys/resource.h>

#include <sched.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "data/app_data.h"
#include "data/catalog_type.h"
#include "data/export_catalog_info.h"
#include "data/export_item_info.h"
#include "data/file_exist_data.h"
#include "data/ids.h"
#include "data/option_data.h"
#include "device/device.h"
#include "sandbox.h"
#include "sim_device_builder.h"
#include "thread/do_export_device_file.h"
#include "thread/hand_off.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Sandbox = trovel::test::Sandbox;

constexpr uint64_t kChunk = 4096;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every entry under `folder`, relative, sorted; folders end in "/".
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_directory() && !entry.is_symlink()) name += "/";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// The tool bar's side of the hand-offs, scripted by the test.
class FakeToolBar : public wxEvtHandler {
public:
    FakeToolBar() { Bind(wxEVT_THREAD, &FakeToolBar::OnThread, this); }

    std::vector<std::string> texts;
    std::vector<int> progress;
    std::vector<std::string> asked;
    bool finished = false;
    bool stopped = false;
    std::string folder;
    ExportResult result;

    std::function<int(const std::string&)> answer = [](const std::string&) { return int(Skip); };
    std::function<void()> after_text;      // called with texts updated
    std::function<void()> after_progress;  // called with progress updated

private:
    void OnThread(wxThreadEvent& event) {
        switch (event.GetId()) {
        case ids::kCurrentExportFile: {
            HandOffReply reply(AppData::update_current_export_file_lock_,
                               AppData::update_current_export_file_cond_, event);
            texts.push_back(Utf8(event.GetString()));
            if (after_text) after_text();
            break;
        }
        case ids::kProgressStep: {
            HandOffReply reply(AppData::update_current_progress_step_lock_,
                               AppData::update_current_progress_step_cond_, event);
            progress.push_back(event.GetInt());
            if (after_progress) after_progress();
            break;
        }
        case ids::kFileExists: {
            HandOffReply reply(AppData::show_file_exist_dialog_lock_,
                               AppData::show_file_exist_dialog_cond_, event);
            if (auto* data = reply.Payload<FileExistData>()) {
                asked.push_back(Utf8(data->path));
                data->answer = answer(asked.back());
            }
            break;
        }
        case ids::kExportFinished: {
            HandOffReply reply(AppData::export_complete_lock_, AppData::export_complete_cond_,
                               event);
            finished = true;
            folder = Utf8(event.GetString());
            if (auto* r = reply.Payload<ExportResult>()) result = *r;
            break;
        }
        case ids::kExportStopped: {
            HandOffReply reply(AppData::export_stop_lock_, AppData::export_stop_cond_, event);
            stopped = true;
            break;
        }
        }
    }
};

class ExportWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_.IsOk());
        root_ = std::make_unique<simdev::Root>(Sandbox::Current().DeviceRoot());
        pod_ = std::make_unique<simdev::Device>(
            root_->AddDevice("pod", simdev::TypicalInfo("Pod", "Pod")));
        run_ = Sandbox::Current().FreshDir("run");
        Device* device = AppData::device_service_.CreateDevice("pod");
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->Init(Sandbox::Current().FreshDir("db").c_str()), 0);
        CurrentDeviceList& list = AppData::current_device_list_;
        list.devices[0].device = device;
        list.devices[0].device_id = "pod";
        list.devices[0].connected = true;
        list.count = 1;
        list.selected = 0;
        OptionData::data_.copy_rule = AskMe;
        OptionData::data_.apply_all_rule = AskMe;
        AppData::stop_export_device_file_ = false;
    }
    void TearDown() override {
        CurrentDeviceList& list = AppData::current_device_list_;
        AppData::device_service_.FreeDevice(list.devices[0].device);
        list.devices[0] = DeviceContext();
        list.count = 0;
        DoExportDeviceFile::SetProgressIntervalForTesting(50);
        HandOff::ResetForTesting();
    }

    void Controls(simdev::Controls controls) { pod_->WriteControls(controls); }

    // Runs one export of `items` into `folder` on a worker thread while this thread
    // answers its hand-offs; returns the worker's own counts.
    ExportResult Run(const std::vector<ExportItemInfo>& items, const fs::path& folder,
                     wxEvtHandler* gui) {
        auto* info = new ExportCatalogInfo(kCatalogMusic);
        info->folder = wxString::FromUTF8(folder.string());
        for (const ExportItemInfo& item : items) info->items.Add(new ExportItemInfo(item));
        DoExportDeviceFile worker(info, gui, wxTHREAD_JOINABLE);
        std::atomic<bool> done{false};
        std::thread thread([&] {
            worker.RkExport();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            std::this_thread::sleep_for(100us);
        }
        thread.join();
        return worker.RkGetResult();
    }
    ExportResult Run(const std::vector<ExportItemInfo>& items) { return Run(items, run_, &gui_); }

    // In a child process: makes `folder` a 1 MiB file system (or, where mounting is not
    // allowed, limits the size of files written), then exports 2 MiB over an old file.
    [[noreturn]] void ExportOntoFullDisk(const fs::path& folder) {
        const bool small_disk = unshare(CLONE_NEWNS) == 0 &&
                                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (!small_disk) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1024 * 1024, 1024 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const std::string old(100 * 1024, 'o');
        WriteAll(folder / "Song.mp3", old);
        const ExportResult result = Run({{"/Music/big.mp3", "", "Song"}}, folder, nullptr);
        const bool ok = result.failed == 1 && ReadAll(folder / "Song.mp3") == old &&
                        Tree(folder) == std::vector<std::string>{"Song.mp3"};
        fprintf(stderr, "%s failed=%d reason=%s entries=%zu\n", small_disk ? "tmpfs" : "rlimit",
                result.failed, Utf8(result.first_failure).c_str(), Tree(folder).size());
        _exit(ok ? 0 : 1);
    }

    wxInitializer init_;
    FakeToolBar gui_;
    std::unique_ptr<simdev::Root> root_;
    std::unique_ptr<simdev::Device> pod_;
    fs::path run_;
};

TEST_F(ExportWorkerTest, ExportsFilesAndReportsTheLastItemsFolder) {
    DoExportDeviceFile::SetProgressIntervalForTesting(0);  // every item shown
    pod_->AddMedia("/Music/a.mp3", "song a");
    pod_->AddMedia("/Music/b", "no extension");
    pod_->AddMedia("/Music/empty.m4a", "");
    const ExportResult result = Run({{"/Music/a.mp3", "", "Song A"},
                                     {"/Music/b", "", "Notes"},
                                     {"/Music/empty.m4a", "Mix  ", "Silence"}});
    EXPECT_EQ(Tree(run_),
              (std::vector<std::string>{"Mix/", "Mix/Silence.m4a", "Notes", "Song A.mp3"}));
    EXPECT_EQ(ReadAll(run_ / "Song A.mp3"), "song a");
    EXPECT_EQ(ReadAll(run_ / "Notes"), "no extension");
    EXPECT_EQ(gui_.texts, (std::vector<std::string>{"Exporting 1 of 3 files: Song A",
                                                    "Exporting 2 of 3 files: Notes",
                                                    "Exporting 3 of 3 files: Silence"}));
    ASSERT_TRUE(gui_.finished);
    EXPECT_FALSE(gui_.stopped);
    EXPECT_EQ(gui_.folder, (run_ / "Mix").string());
    EXPECT_EQ(gui_.result.exported, 3);
    EXPECT_EQ(result.exported, 3);
    EXPECT_EQ(result.skipped + result.failed, 0);
    EXPECT_TRUE(gui_.asked.empty());
}

TEST_F(ExportWorkerTest, HostileNamesLandInsideTheRunFolder) {
    const fs::path outer = Sandbox::Current().FreshDir("outer");
    const fs::path run = outer / "run";
    fs::create_directory(run);
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"..", ""},
        {"../../escape", ""},
        {"/", "/"},
        {"..", ".."},
        {"a\\..\\b", "\\"},
        {"\t\x01\x1f", ""},
        {"", ""},
        {std::string(300, 'y'), ""},
        {"x\xe2\x80\xae"
         "gpj.exe",
         "../.."},
    };
    std::vector<ExportItemInfo> items;
    for (size_t i = 0; i < hostile.size(); ++i) {
        const std::string path = "/Music/" + std::to_string(i) + ".mp3";
        pod_->AddMedia(path, "x");
        items.emplace_back(path, wxString::FromUTF8(hostile[i].second),
                           wxString::FromUTF8(hostile[i].first));
    }
    OptionData::data_.copy_rule = Rename;
    const ExportResult result = Run(items, run, &gui_);
    EXPECT_EQ(result.exported, static_cast<int>(hostile.size()));
    EXPECT_EQ(Tree(outer).front(), "run/");
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(outer)) {
        const fs::path relative = entry.path().lexically_relative(run);
        ASSERT_NE(*relative.begin(), "..") << entry.path();
        EXPECT_LE(std::distance(relative.begin(), relative.end()), 2) << entry.path();
        EXPECT_LE(entry.path().filename().string().size(), 255u);
        EXPECT_EQ(entry.path().filename().string().find("\xe2\x80\xae"), std::string::npos);
        if (entry.is_regular_file()) ++files;
    }
    EXPECT_EQ(files, hostile.size());
}

TEST_F(ExportWorkerTest, AutoRenameTakesTheFirstFreeNameAndHarmsNothing) {
    const fs::path temp = run_ / "temp";
    auto fresh_temp = [&] { WriteAll(temp, "new"); };
    WriteAll(run_ / "Song.mp3", "old");
    fresh_temp();
    wxString placed;
    ASSERT_TRUE(
        DoExportDeviceFile::AutoRename(temp.string(), (run_ / "Song.mp3").string(), &placed));
    EXPECT_EQ(Utf8(placed), (run_ / "Song (1).mp3").string());

    // A folder that holds the next name is neither chosen nor harmed.
    fs::create_directory(run_ / "Song (2).mp3");
    WriteAll(run_ / "Song (2).mp3" / "inside", "kept");
    fresh_temp();
    ASSERT_TRUE(
        DoExportDeviceFile::AutoRename(temp.string(), (run_ / "Song.mp3").string(), &placed));
    EXPECT_EQ(Utf8(placed), (run_ / "Song (3).mp3").string());

    WriteAll(run_ / "Notes", "old");
    fresh_temp();
    ASSERT_TRUE(DoExportDeviceFile::AutoRename(temp.string(), (run_ / "Notes").string(), &placed));
    EXPECT_EQ(Utf8(placed), (run_ / "Notes (1)").string());

    // Nothing to move: nothing happens.
    EXPECT_FALSE(DoExportDeviceFile::AutoRename(temp.string(), (run_ / "Notes").string()));
    EXPECT_FALSE(DoExportDeviceFile::AutoRename("", (run_ / "Notes").string()));

    EXPECT_EQ(Tree(run_),
              (std::vector<std::string>{"Notes", "Notes (1)", "Song (1).mp3", "Song (2).mp3/",
                                        "Song (2).mp3/inside", "Song (3).mp3", "Song.mp3"}));
    EXPECT_EQ(ReadAll(run_ / "Song.mp3"), "old");
    EXPECT_EQ(ReadAll(run_ / "Song (2).mp3" / "inside"), "kept");
    EXPECT_EQ(ReadAll(run_ / "Song (3).mp3"), "new");
}

// The copy rule, the user's answer and an "Apply to all" answer, against a target that
// exists or not; the user's own "temp_" file and ".dir" folder beside it stay as they are.
TEST_F(ExportWorkerTest, ClashMatrix) {
    enum Outcome { kNew, kReplaced, kRenamed, kSkipped };
    const struct {
        int copy_rule, apply_all, answer;
        bool exists, asks;
        Outcome outcome;
    } cases[] = {
        {AskMe, AskMe, Skip, false, false, kNew},
        {Rename, AskMe, Skip, false, false, kNew},
        {Replace, AskMe, Skip, false, false, kNew},
        {Skip, AskMe, Skip, false, false, kNew},
        {Rename, AskMe, Skip, true, false, kRenamed},
        {Replace, AskMe, Skip, true, false, kReplaced},
        {Skip, AskMe, Replace, true, false, kSkipped},
        {AskMe, AskMe, Rename, true, true, kRenamed},
        {AskMe, AskMe, Replace, true, true, kReplaced},
        {AskMe, AskMe, Skip, true, true, kSkipped},
        {AskMe, AskMe, 5101, true, true, kSkipped},  // an unknown answer never overwrites
        {7, AskMe, Replace, true, true, kReplaced},  // a rule out of range asks
        {AskMe, Replace, Skip, true, false, kReplaced},
        {AskMe, Rename, Skip, true, false, kRenamed},
        {AskMe, Skip, Replace, true, false, kSkipped},
        {Rename, Replace, Skip, true, false, kRenamed},  // the rule wins over Apply to all
    };
    pod_->AddMedia("/Music/s.mp3", "NEW");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.copy_rule << " all " << c.apply_all
                                        << " answer " << c.answer << " exists " << c.exists);
        const fs::path folder = run_ / std::to_string(n++);
        fs::create_directory(folder);
        if (c.exists) WriteAll(folder / "Song.mp3", "OLD");
        WriteAll(folder / "temp_Song.mp3", "mine");
        fs::create_directory(folder / "Song.epub.dir");
        OptionData::data_.copy_rule = c.copy_rule;
        OptionData::data_.apply_all_rule = c.apply_all;
        gui_.asked.clear();
        gui_.answer = [&](const std::string&) { return c.answer; };

        const ExportResult result = Run({{"/Music/s.mp3", "", "Song"}}, folder, &gui_);

        EXPECT_EQ(gui_.asked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(gui_.asked[0], (folder / "Song.mp3").string());
        }
        std::vector<std::string> tree = {"Song.epub.dir/", "Song.mp3", "temp_Song.mp3"};
        if (c.outcome == kRenamed) tree.insert(tree.begin(), "Song (1).mp3");
        EXPECT_EQ(Tree(folder), tree);
        EXPECT_EQ(ReadAll(folder / "Song.mp3"),
                  c.outcome == kNew || c.outcome == kReplaced ? "NEW" : "OLD");
        if (c.outcome == kRenamed) {
            EXPECT_EQ(ReadAll(folder / "Song (1).mp3"), "NEW");
        }
        EXPECT_EQ(ReadAll(folder / "temp_Song.mp3"), "mine");
        EXPECT_EQ(result.skipped, c.outcome == kSkipped ? 1 : 0);
        EXPECT_EQ(result.exported, c.outcome == kSkipped ? 0 : 1);
        EXPECT_EQ(result.failed, 0);
    }
}

TEST_F(ExportWorkerTest, ApplyToAllAnswersEveryLaterClashOfTheRun) {
    pod_->AddMedia("/Music/s.mp3", "NEW");
    WriteAll(run_ / "Song.mp3", "OLD");
    // The dialog stores an "Apply to all" answer while the worker waits.
    gui_.answer = [](const std::string&) {
        OptionData::data_.apply_all_rule = Rename;
        return int(Rename);
    };
    // The second and third copies of one title clash with the first.
    const ExportResult result = Run(
        {{"/Music/s.mp3", "", "Song"}, {"/Music/s.mp3", "", "Song"}, {"/Music/s.mp3", "", "Song"}});
    EXPECT_EQ(gui_.asked.size(), 1u);
    EXPECT_EQ(Tree(run_), (std::vector<std::string>{"Song (1).mp3", "Song (2).mp3", "Song (3).mp3",
                                                    "Song.mp3"}));
    EXPECT_EQ(ReadAll(run_ / "Song.mp3"), "OLD");
    EXPECT_EQ(result.exported, 3);
}

TEST_F(ExportWorkerTest, TwoItemsOfOneTitleAskForTheSecond) {
    pod_->AddMedia("/Music/a.mp3", "first");
    pod_->AddMedia("/Music/b.mp3", "second");
    gui_.answer = [](const std::string&) { return int(Replace); };
    Run({{"/Music/a.mp3", "", "Song"}, {"/Music/b.mp3", "", "Song"}});
    EXPECT_EQ(gui_.asked, (std::vector<std::string>{(run_ / "Song.mp3").string()}));
    EXPECT_EQ(ReadAll(run_ / "Song.mp3"), "second");
}

// A device gone in the middle of a copy under Replace: the old target is byte-identical,
// nothing else is left, the item is counted as failed and the run still finishes.
TEST_F(ExportWorkerTest, FailedCopyUnderReplaceKeepsTheOldFile) {
    simdev::Controls controls;
    controls.chunk_bytes = kChunk;
    controls.fail_after_bytes = 3 * kChunk;
    Controls(controls);
    pod_->AddMediaOfSize("/Music/big.mp3", 10 * kChunk);
    pod_->AddMedia("/Music/next.mp3", "");
    const std::string old(5000, 'o');
    WriteAll(run_ / "Song.mp3", old);
    OptionData::data_.copy_rule = Replace;
    const ExportResult result =
        Run({{"/Music/big.mp3", "", "Song"}, {"/Music/next.mp3", "", "Next"}});
    EXPECT_EQ(ReadAll(run_ / "Song.mp3"), old);
    EXPECT_EQ(Tree(run_), (std::vector<std::string>{"Next.mp3", "Song.mp3"}));
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.exported, 1);
    EXPECT_EQ(Utf8(result.first_failure), "\"Song\": The device was disconnected.");
    ASSERT_TRUE(gui_.finished);
    EXPECT_EQ(gui_.result.failed, 1);
}

TEST_F(ExportWorkerTest, FailuresOfTheLocalSideAreCountedWithTheirReason) {
    pod_->AddMedia("/Music/a.mp3", "a");
    // A file where the group's folder should be.
    WriteAll(run_ / "Party", "not a folder");
    // A folder where the target should be, under Replace.
    fs::create_directory(run_ / "Song.mp3");
    WriteAll(run_ / "Song.mp3" / "inside", "kept");
    OptionData::data_.copy_rule = Replace;
    const ExportResult result = Run({{"/Music/a.mp3", "Party", "In Party"},
                                     {"/Music/a.mp3", "", "Song"},
                                     {"/Music/missing.mp3", "", "Missing"}});
    EXPECT_EQ(result.failed, 3);
    EXPECT_EQ(result.exported, 0);
    EXPECT_TRUE(Utf8(result.first_failure).starts_with("\"In Party\": The folder \""))
        << result.first_failure;
    EXPECT_EQ(Tree(run_), (std::vector<std::string>{"Party", "Song.mp3/", "Song.mp3/inside"}));
    EXPECT_EQ(ReadAll(run_ / "Song.mp3" / "inside"), "kept");
    EXPECT_TRUE(gui_.finished);
}

TEST_F(ExportWorkerTest, WithoutADeviceEveryItemFails) {
    CurrentDeviceList& list = AppData::current_device_list_;
    Device* device = list.devices[0].device;
    list.count = 0;
    const ExportResult result = Run({{"/Music/a.mp3", "", "A"}, {"/Music/b.mp3", "", "B"}});
    list.count = 1;
    list.devices[0].device = device;
    EXPECT_EQ(result.failed, 2);
    EXPECT_TRUE(Tree(run_).empty());
}

// A stop requested at the first or a middle chunk, or while the item is announced: the
// copy ends, the old target stays as it was, nothing is left, no further item starts,
// and the run ends with 152 alone.
TEST_F(ExportWorkerTest, StopLeavesNothingAndHarmsNothing) {
    simdev::Controls controls;
    controls.chunk_bytes = kChunk;
    Controls(controls);
    DoExportDeviceFile::SetProgressIntervalForTesting(0);
    pod_->AddMediaOfSize("/Music/big.mp3", 10 * kChunk);
    pod_->AddMedia("/Music/next.mp3", "next");
    pod_->AddBook("/Books/b.epub", {.title = "B"});
    const std::string old = "old content";
    const struct {
        const char* name;
        int stop_at_progress;  // 0: stop while the first item is announced
        bool book;
    } cases[] = {{"first chunk", 1, false},
                 {"middle chunk", 5, false},
                 {"announced", 0, false},
                 {"book announced", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Sandbox::Current().FreshDir("stop");
        const std::string target = c.book ? "Song.epub" : "Song.mp3";
        WriteAll(folder / target, old);
        OptionData::data_.copy_rule = Replace;
        AppData::stop_export_device_file_ = false;
        gui_.texts.clear();
        gui_.progress.clear();
        gui_.finished = gui_.stopped = false;
        gui_.after_text = [&] {
            if (c.stop_at_progress == 0) AppData::stop_export_device_file_ = true;
        };
        gui_.after_progress = [&] {
            if (static_cast<int>(gui_.progress.size()) == c.stop_at_progress)
                AppData::stop_export_device_file_ = true;
        };
        Run({{c.book ? "/Books/b.epub" : "/Music/big.mp3", "", "Song"},
             {"/Music/next.mp3", "", "Next"}},
            folder, &gui_);
        EXPECT_TRUE(gui_.stopped);
        EXPECT_FALSE(gui_.finished);
        EXPECT_EQ(gui_.texts.size(), 1u);
        EXPECT_EQ(static_cast<int>(gui_.progress.size()), c.stop_at_progress);
        EXPECT_EQ(Tree(folder), std::vector<std::string>{target});
        EXPECT_EQ(ReadAll(folder / target), old);
    }
}

TEST_F(ExportWorkerTest, StopBeforeTheFirstItemStartsNothing) {
    pod_->AddMedia("/Music/a.mp3", "a");
    AppData::stop_export_device_file_ = true;
    Run({{"/Music/a.mp3", "", "A"}});
    EXPECT_TRUE(gui_.stopped);
    EXPECT_TRUE(gui_.texts.empty());
    EXPECT_TRUE(Tree(run_).empty());
}

TEST_F(ExportWorkerTest, ProgressValuesPerFile) {
    simdev::Controls controls;
    controls.chunk_bytes = kChunk;
    Controls(controls);
    pod_->AddMediaOfSize("/Music/ten.mp3", 10 * kChunk);
    pod_->AddMedia("/Music/empty.mp3", "");

    // Without the time limit: one event per chunk, then the last one.
    DoExportDeviceFile::SetProgressIntervalForTesting(0);
    Run({{"/Music/ten.mp3", "", "Ten"}, {"/Music/empty.mp3", "", "Empty"}});
    EXPECT_EQ(gui_.progress, (std::vector<int>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000,
                                               10000, 10000}));
}

TEST_F(ExportWorkerTest, ProgressIsThrottledAndAlwaysEndsFull) {
    simdev::Controls controls;
    controls.chunk_bytes = kChunk;
    controls.chunk_delay_ms = 1;
    Controls(controls);
    pod_->AddMediaOfSize("/Music/slow.mp3", 400 * kChunk);  // >= 400 ms of copying
    const auto start = std::chrono::steady_clock::now();
    Run({{"/Music/slow.mp3", "", "Slow"}});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(gui_.progress.empty());
    EXPECT_EQ(gui_.progress.back(), 10000);
    // At most one event per 50 ms (and per hundredth), plus the last one.
    EXPECT_LE(gui_.progress.size(), static_cast<size_t>(elapsed / 50ms) + 2);
    EXPECT_GE(gui_.progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(gui_.progress.begin(), gui_.progress.end()));
}

// The epubcheck verdict on one file: empty when it passes, else its report.
std::string EpubcheckFailure(const fs::path& file) {
    // Java decodes file names by the locale; without a UTF-8 one it cannot find them.
    const std::string log = file.string() + ".log";
    const std::string cmd = "LC_ALL=C.UTF-8 java -jar /usr/share/java/epubcheck.jar '" +
                            file.string() + "' >'" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::string report = ReadAll(log);
    fs::remove(log);
    return status == 0 ? std::string() : report;
}

// A book, kept by the device as a folder with a non-ASCII name, becomes one valid EPUB
// file in its catalog's folder; a second run with Rename adds a renamed copy and leaves
// the first one as it was. Only the packed files remain.
TEST_F(ExportWorkerTest, BooksArePackedAndRenamedCopiesLeaveTheFirstAlone) {
    if (!fs::exists("/usr/share/java/epubcheck.jar") ||
        std::system("java -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "epubcheck or java missing";
    pod_->AddBook("/Books/\xe5\xb0\x8f\xe8\xaa\xac.epub",
                  {.title = "\xe6\x9c\xac", .author = "A", .chapters = {"one", "two"}});
    const ExportItemInfo book(wxString::FromUTF8("/Books/\xe5\xb0\x8f\xe8\xaa\xac.epub"),
                              wxString::FromUTF8("Novels & \xe5\xb0\x8f\xe8\xaa\xac"),
                              wxString::FromUTF8("\xe6\x9c\xac: One"));
    const fs::path catalog = run_ / "Novels & \xe5\xb0\x8f\xe8\xaa\xac";
    const fs::path first = catalog / "\xe6\x9c\xac  One.epub";

    const ExportResult result = Run({book});
    EXPECT_EQ(result.exported, 1) << result.first_failure;
    ASSERT_EQ(Tree(run_), (std::vector<std::string>{
                              catalog.filename().string() + "/",
                              catalog.filename().string() + "/" + first.filename().string()}));
    EXPECT_EQ(EpubcheckFailure(first), "");
    const std::string packed = ReadAll(first);

    OptionData::data_.copy_rule = Rename;
    EXPECT_EQ(Run({book}).exported, 1);
    const fs::path second = catalog / "\xe6\x9c\xac  One (1).epub";
    EXPECT_EQ(Tree(catalog),
              (std::vector<std::string>{second.filename().string(), first.filename().string()}));
    EXPECT_EQ(ReadAll(first), packed);
    EXPECT_EQ(EpubcheckFailure(second), "");
}

// The GUI is updated at most once per interval: items that come too soon after the last
// update are not shown, unless their copy lasts; a shown file's progress always ends full.
TEST_F(ExportWorkerTest, TheGuiIsUpdatedAtMostOncePerInterval) {
    simdev::Controls controls;
    controls.chunk_bytes = kChunk;
    controls.chunk_delay_ms = 2;
    Controls(controls);
    std::vector<ExportItemInfo> items;
    for (int i = 0; i < 20; ++i) {
        const std::string path = "/Music/" + std::to_string(i) + ".mp3";
        pod_->AddMedia(path, "x");
        items.emplace_back(path, "", "Quick " + std::to_string(i));
    }
    pod_->AddMediaOfSize("/Music/slow.mp3", 100 * kChunk);  // some 200 ms
    items.emplace_back("/Music/slow.mp3", "", "Slow");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(items).exported, 21);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    ASSERT_GE(gui_.texts.size(), 2u);
    EXPECT_EQ(gui_.texts.front(), "Exporting 1 of 21 files: Quick 0");
    EXPECT_EQ(gui_.texts.back(), "Exporting 21 of 21 files: Slow");
    // Each interval admits one update, and a shown item always gets its final progress on
    // top, however soon it ends; unthrottled, the 21 items and 100 chunks would give ~120.
    const auto intervals = static_cast<size_t>(elapsed / 50ms) + 2;
    EXPECT_LE(gui_.texts.size(), intervals);
    EXPECT_LE(gui_.texts.size() + gui_.progress.size(), 2 * intervals);
    EXPECT_EQ(gui_.progress.back(), 10000);
}

// A full disk under Replace: a small file system of its own when this process may mount
// one, else a file-size limit, which makes the writes fail the same way.
TEST_F(ExportWorkerTest, FullDiskKeepsTheOldFile) {
    pod_->AddMediaOfSize("/Music/big.mp3", 2 * 1024 * 1024);
    const fs::path folder = Sandbox::Current().FreshDir("full");
    OptionData::data_.copy_rule = Replace;
    EXPECT_EXIT(ExportOntoFullDisk(folder), testing::ExitedWithCode(0), "failed=1");
}

}  // namespace
