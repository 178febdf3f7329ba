// Times the picture views of a large simulated device until the window is painted:
// choosing the device (both picture lists and icon views are filled) and then opening
// Camera Roll and Photos.
//   picture_view_bench --mode ours|stock --items N [--repeat R]
// ours:  the program's main frame, detection and device choice, on the device of
//        $HV_DEVICE_SIM_ROOT (its thumbnail loaders run as they would);
// stock: wxListView in icon mode with one 100x100 image-list bitmap per item, filled
//        from the same lists, as the views were built before.
// Prints one line per repeat, the medians in milliseconds and the peak resident memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "app/app_init.h"
#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/ids.h"
#include "data/picture_icon_view_data.h"
#include "util/plist_reader.h"
#include "window/client/content_list_fill.h"
#include "window/client/left_pane.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Until painted: pending events, idle-time layout (the toolkit's list control arranges
// its icons there), then the paint itself.
void Paint(wxWindow* frame) {
    frame->Refresh();
    frame->Update();
    wxYield();
    for (int i = 0; i < 10 && wxTheApp->ProcessIdle(); ++i) {
    }
    frame->Update();
}

bool RunUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Times {
    std::vector<double> choose, camera_roll, photos;
};

// --- ours --------------------------------------------------------------------

wxTreeItemId FindNode(wxTreeCtrl* tree, const wxString& prefix) {
    std::function<wxTreeItemId(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
        if (tree->GetItemText(item).StartsWith(prefix)) return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            if (wxTreeItemId found = walk(child); found.IsOk()) return found;
        return wxTreeItemId();
    };
    return walk(tree->GetRootItem());
}

bool RunOurs(int repeat, Times& times) {
    TrovelApp& app = wxGetApp();
    app.main_frame_ = new TrovelFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize);
    app.main_frame_->SetSize(1200, 800);
    app.main_frame_->Show();
    Paint(app.main_frame_);
    app.left_pane_->RkDetectDevice();
    if (!RunUntil(
            [&] {
                wxMutexLocker lock(AppData::detecting_device_lock_);
                return AppData::detecting_device == 0 && app.selection_combo_box_->GetCount() > 0;
            },
            std::chrono::seconds(300))) {
        std::fprintf(stderr, "no device detected (is HV_DEVICE_SIM_ROOT set?)\n");
        return false;
    }
    Paint(app.main_frame_);
    for (int i = 0; i < repeat; ++i) {
        auto start = Clock::now();
        wxCommandEvent chosen(wxEVT_COMBOBOX, ids::kDeviceChooser);
        chosen.SetEventObject(app.selection_combo_box_);
        chosen.SetInt(0);
        app.left_pane_->ProcessWindowEvent(chosen);
        Paint(app.main_frame_);
        times.choose.push_back(Since(start));

        for (const char* node : {"Camera Roll", "Photos"}) {
            const wxTreeItemId item = FindNode(app.navigation_tree_ctrl_, node);
            start = Clock::now();
            app.navigation_tree_ctrl_->SelectItem(item);
            Paint(app.main_frame_);
            (node[0] == 'C' ? times.camera_roll : times.photos).push_back(Since(start));
        }
    }
    app.main_frame_->Close();
    RunUntil([&] { return app.main_frame_ == nullptr; }, std::chrono::seconds(60));
    return true;
}

// --- stock -------------------------------------------------------------------

wxListView* StockView(wxWindow* parent) {
    auto* view = new wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_ICON | wxLC_AUTOARRANGE);
    view->AssignImageList(new wxImageList(100, 100, true, 1), wxIMAGE_LIST_NORMAL);
    view->Hide();
    return view;
}

void FillStock(wxListView* view, plist_t dict, const wxBitmap& placeholder) {
    for (int i = 0; i < view->GetItemCount(); ++i)
        delete reinterpret_cast<PictureIconViewData*>(view->GetItemData(i));
    view->DeleteAllItems();
    view->GetImageList(wxIMAGE_LIST_NORMAL)->RemoveAll();
    const std::vector<plist_t> items = PlistReader::ItemDicts(dict);
    for (size_t i = 0; i < items.size(); ++i) {
        auto* record = new PictureIconViewData;
        record->image_index = view->GetImageList(wxIMAGE_LIST_NORMAL)->Add(placeholder);
        record->size = PlistReader::Uint(items[i], "size");
        record->path = PlistReader::Text(items[i], "path");
        record->name = content_fill::DisplayNameFromPath(record->path);
        const long index = view->InsertItem(static_cast<long>(i), wxString(), record->image_index);
        view->SetItemPtrData(index, reinterpret_cast<wxUIntPtr>(record));
    }
}

plist_t ReadListFile(const std::string& file) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return nullptr;
    std::string bytes;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
    std::fclose(in);
    plist_t node = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &node);
    return node;
}

bool RunStock(const std::string& device_dir, int repeat, Times& times) {
    plist_t camera = ReadListFile(device_dir + "/lists/camera-roll.plist");
    plist_t photos = ReadListFile(device_dir + "/lists/photos.plist");
    if (!camera || !photos) {
        std::fprintf(stderr, "cannot read the picture lists of %s\n", device_dir.c_str());
        return false;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1200, 800));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    wxListView* views[2] = {StockView(frame), StockView(frame)};
    for (wxListView* view : views) frame->GetSizer()->Add(view, 1, wxEXPAND);
    frame->Show();
    Paint(frame);
    wxBitmap placeholder(100, 100);
    {
        wxMemoryDC dc(placeholder);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    for (int i = 0; i < repeat; ++i) {
        for (wxListView* view : views) view->Hide();
        frame->Layout();
        auto start = Clock::now();
        FillStock(views[0], camera, placeholder);
        FillStock(views[1], photos, placeholder);
        Paint(frame);
        times.choose.push_back(Since(start));
        for (int v = 0; v < 2; ++v) {
            start = Clock::now();
            views[1 - v]->Hide();
            views[v]->Show();
            frame->Layout();
            Paint(frame);
            (v == 0 ? times.camera_roll : times.photos).push_back(Since(start));
        }
    }
    frame->Destroy();
    plist_free(camera);
    plist_free(photos);
    return true;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TrovelApp);

int main(int argc, char** argv) {
    std::string mode = "ours";
    std::string device_dir;
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--mode"))
            mode = argv[i + 1];
        else if (!std::strcmp(argv[i], "--device"))
            device_dir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    if ((mode != "ours" && mode != "stock") || (mode == "stock" && device_dir.empty())) {
        std::fprintf(stderr,
                     "usage: picture_view_bench --mode ours|stock [--device DIR] [--repeat N]\n"
                     "  ours reads the device of $HV_DEVICE_SIM_ROOT; stock the lists of DIR\n");
        return 2;
    }
    wxApp::SetInstance(new TrovelApp);
    int wx_argc = 1;
    if (!wxEntryStart(wx_argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    RkInstallDiagnostics();
    RkRegisterHandlers();
    if (!RkInitSharedState()) return 2;

    Times times;
    const bool ok = mode == "ours" ? RunOurs(repeat, times) : RunStock(device_dir, repeat, times);
    if (!ok) return 1;
    for (int i = 0; i < repeat; ++i)
        std::printf("%s: choose %.1f ms, camera roll %.1f ms, photos %.1f ms\n", mode.c_str(),
                    times.choose[i], times.camera_roll[i], times.photos[i]);
    std::printf("%s median choose %.1f ms\n", mode.c_str(), Median(times.choose));
    std::printf("%s median camera-roll %.1f ms\n", mode.c_str(), Median(times.camera_roll));
    std::printf("%s median photos %.1f ms\n", mode.c_str(), Median(times.photos));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s peak %ld MiB\n", mode.c_str(), usage.ru_maxrss / 1024);
    wxEntryCleanup();
    return 0;
}
