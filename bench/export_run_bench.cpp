// A whole export run against cp of the same files on the same disk: the tool bar starts the
// run as the Export command does, the worker copies through the device library, and every
// hand-off (item text, progress, end) is answered by the progress dialog in the GUI event
// loop. Cases: one 1 GiB file, and 2,000 files of 500 KiB. Runs alternate (export, cp, ...);
// medians of the runs are printed, then how long a stop (Cancel) takes to end a run in the
// middle of the 1 GiB copy, and on the last line the lower of the two throughput ratios
// (cp time / export time; 1.0 = as fast as cp). Needs a display (Xvfb will do).
//
//   export_run_bench [--runs N] [--dir DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include "app/app_init.h"
#include "app/trovel_app.h"
#include "data/app_data.h"
#include "data/catalog_type.h"
#include "data/export_catalog_info.h"
#include "data/export_item_info.h"
#include "data/option_data.h"
#include "device/device.h"
#include "sim_device_builder.h"
#include "window/tool/tool_bar.h"

extern char** environ;

wxIMPLEMENT_APP_NO_MAIN(TrovelApp);

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kBigBytes = uint64_t{1} << 30;
constexpr int kManyFiles = 2000;
constexpr uint64_t kManyBytes = 500 * 1024;
constexpr const char* kDeviceId = "bench";

fs::path MediaOf(const fs::path& dir) {
    return dir / "root" / kDeviceId / "media";
}

std::string ManyName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%04d", i);
    return name;
}

// Random bytes (nothing sparse or compressible), written in 1 MiB blocks.
void WriteFile(const fs::path& file, uint64_t size, std::mt19937_64* random) {
    std::vector<uint64_t> block(128 * 1024);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        std::perror(file.c_str());
        std::exit(1);
    }
    for (uint64_t done = 0; done < size;) {
        for (uint64_t& word : block) word = (*random)();
        const size_t n =
            static_cast<size_t>(std::min<uint64_t>(size - done, block.size() * sizeof(uint64_t)));
        if (std::fwrite(block.data(), 1, n, out) != n) {
            std::perror(file.c_str());
            std::exit(1);
        }
        done += n;
    }
    std::fclose(out);
}

void Prepare(const fs::path& dir) {
    simdev::Root root(dir / "root");
    root.AddDevice(kDeviceId, simdev::TypicalInfo("Bench", "Pod"));
    fs::create_directories(dir / "db");
    std::mt19937_64 random(42);
    WriteFile(MediaOf(dir) / "big.bin", kBigBytes, &random);
    fs::create_directories(MediaOf(dir) / "many");
    for (int i = 0; i < kManyFiles; ++i)
        WriteFile(MediaOf(dir) / "many" / (ManyName(i) + ".bin"), kManyBytes, &random);
}

// Runs `work` inside the GUI event loop, as a command handler runs.
void InEventLoop(const std::function<void()>& work) {
    wxGUIEventLoop loop;
    wxGetApp().CallAfter([&] {
        work();
        loop.Exit();
    });
    loop.Run();
}

// One run of the case into `out` through the tool bar; the run's own counts decide success.
bool Export(ToolBar* tool_bar, bool big, const fs::path& out) {
    OptionData::data_.music_path = wxString::FromUTF8(out.string());
    auto* info = new ExportCatalogInfo(kCatalogMusic);
    if (big) {
        info->items.Add(new ExportItemInfo("/big.bin", "", "big"));
    } else {
        for (int i = 0; i < kManyFiles; ++i)
            info->items.Add(new ExportItemInfo("/many/" + ManyName(i) + ".bin", "", ManyName(i)));
    }
    InEventLoop([&] { tool_bar->RkExportDeviceFileByCatalog(info); });
    const size_t expected = big ? 1 : kManyFiles;
    size_t found = 0;
    for (const auto& entry : fs::directory_iterator(out)) found += entry.is_regular_file();
    return found == expected;
}

bool Copy(const fs::path& dir, bool big, const fs::path& out) {
    fs::create_directories(out);
    std::string source = (MediaOf(dir) / (big ? "big.bin" : "many")).string();
    if (!big) source += "/.";
    std::string target = out.string() + "/";
    std::vector<char*> argv = {const_cast<char*>("cp"), const_cast<char*>("-r"), source.data(),
                               target.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Removes the output and lets the disk settle, so a run doesn't pay for the previous one's
// writeback.
void Settle(const fs::path& out) {
    fs::remove_all(out);
    sync();
}

template <typename Fn>
double Seconds(Fn&& fn) {
    const auto start = Clock::now();
    if (!fn()) {
        std::fprintf(stderr, "copy failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double RunCase(ToolBar* tool_bar, const fs::path& dir, bool big, int runs) {
    const char* label = big ? "one 1 GiB file" : "2000 files of 500 KiB";
    const fs::path out = dir / "out";
    Settle(out);
    Seconds([&] { return Export(tool_bar, big, out); });  // warm-up: page cache, first touches
    Settle(out);
    std::vector<double> ratios, exports, copies;
    for (int run = 0; run < runs; ++run) {
        const double e = Seconds([&] { return Export(tool_bar, big, out); });
        Settle(out);
        const double c = Seconds([&] { return Copy(dir, big, out); });
        Settle(out);
        exports.push_back(e);
        copies.push_back(c);
        ratios.push_back(c / e);
        std::printf("%s run %d: export %.3f s, cp %.3f s, ratio %.3f\n", label, run + 1, e, c,
                    c / e);
        std::fflush(stdout);
    }
    const double mib = (big ? kBigBytes : kManyFiles * kManyBytes) / (1024.0 * 1024.0);
    std::printf("%s: export %.0f MiB/s, cp %.0f MiB/s (medians)\n", label, mib / Median(exports),
                mib / Median(copies));
    const double ratio = Median(ratios);
    std::printf("%s: export/cp throughput ratio (median of %d): %.3f\n", label, runs, ratio);
    return ratio;
}

// Presses the progress dialog's Cancel `after_ms` into a 1 GiB run and returns how long the
// run took from the press to its end (the dialog gone, the tool bar's command returned).
double StopTime(ToolBar* tool_bar, const fs::path& out, int after_ms) {
    OptionData::data_.music_path = wxString::FromUTF8(out.string());
    auto* info = new ExportCatalogInfo(kCatalogMusic);
    info->items.Add(new ExportItemInfo("/big.bin", "", "big"));
    Clock::time_point pressed{};
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxProgressDialog* dialog = wxGetApp().progress_dialog_;
        if (dialog == nullptr) return;
        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        if (cancel == nullptr) return;
        pressed = Clock::now();
        wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
        press.SetEventObject(cancel);
        cancel->ProcessWindowEvent(press);
    });
    InEventLoop([&] {
        timer.StartOnce(after_ms);
        tool_bar->RkExportDeviceFileByCatalog(info);
    });
    const auto ended = Clock::now();
    if (pressed == Clock::time_point{}) return -1;  // the run ended before the press
    return std::chrono::duration<double, std::milli>(ended - pressed).count();
}

void LogAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
               const wxString& msg) {
    std::fprintf(stderr, "%s:%d: %s(): %s %s\n", static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(cond.utf8_str()),
                 static_cast<const char*>(msg.utf8_str()));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    fs::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: export_run_bench [--runs N] [--dir DIR]\n");
            return 2;
        }
    }
    const bool made_dir = dir.empty();
    if (made_dir) {
        std::string pattern = (fs::temp_directory_path() / "export-run-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = pattern;
    }
    // The program's own folders go into the bench folder, not the user's home.
    fs::create_directories(dir / "home");
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (dir / "home").c_str(), 1);
    setenv("HV_DEVICE_SIM_ROOT", (dir / "root").c_str(), 1);
    std::printf("preparing files under %s\n", dir.c_str());
    std::fflush(stdout);
    Prepare(dir);

    wxSetAssertHandler(LogAssert);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    RkInstallDiagnostics();
    RkRegisterHandlers();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 500));
    auto* tool_bar = new ToolBar(nullptr, frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    frame->Show();
    wxGetApp().main_frame_ = nullptr;  // the dialogs' parent; a plain frame will not do
    wxGetApp().tool_bar_ = tool_bar;
    OptionData::data_.select_folder = false;
    OptionData::data_.show_finished = false;
    OptionData::data_.copy_rule = Rename;

    Device* device = AppData::device_service_.CreateDevice(kDeviceId);
    if (device == nullptr || device->Init((dir / "db").c_str()) != 0) {
        std::fprintf(stderr, "cannot open the bench device\n");
        return 1;
    }
    CurrentDeviceList& list = AppData::current_device_list_;
    list.devices[0].device = device;
    list.devices[0].device_id = kDeviceId;
    list.devices[0].connected = true;
    list.count = 1;
    list.selected = 0;

    std::vector<double> ratios;
    ratios.push_back(RunCase(tool_bar, dir, true, runs));
    ratios.push_back(RunCase(tool_bar, dir, false, runs));

    std::vector<double> stops;
    for (int run = 0; run < runs; ++run) {
        const fs::path out = dir / "out";
        const double ms = StopTime(tool_bar, out, 150);
        std::printf("stop during the 1 GiB copy, run %d: %.1f ms, left behind: %zu entries\n",
                    run + 1, ms,
                    static_cast<size_t>(std::distance(fs::directory_iterator(out), {})));
        if (ms >= 0) stops.push_back(ms);
        Settle(out);
    }
    if (!stops.empty())
        std::printf("stop during the 1 GiB copy: %.1f ms (median of %zu)\n", Median(stops),
                    stops.size());

    list.devices[0] = DeviceContext();
    list.count = 0;
    AppData::device_service_.FreeDevice(device);
    frame->Destroy();
    for (const char* part : {"root", "db", "out", "home"}) fs::remove_all(dir / part);
    if (made_dir) fs::remove(dir);
    wxEntryCleanup();
    std::printf("export/cp throughput ratio (lower of the two medians): %.3f\n",
                *std::min_element(ratios.begin(), ratios.end()));
    return 0;
}
