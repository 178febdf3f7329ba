// The picture views and their thumbnails:
//   picture_view_bench --mode ours [--repeat R]
//       the program's main frame on the device of $HV_DEVICE_SIM_ROOT: choosing the device
//       (both picture lists and icon views are filled) and then opening Camera Roll and
//       Photos, each until painted; the thumbnail loaders run as they would
//   picture_view_bench --mode stock --device DIR [--repeat R]
//       the same for wxListView in icon mode with one 100x100 image-list bitmap per item,
//       filled from the lists of DIR, as the views were built before
//   picture_view_bench --mode first-screen
//       opening Camera Roll right after the device of $HV_DEVICE_SIM_ROOT was chosen,
//       until every thumbnail in view is loaded
//   picture_view_bench --mode thumbnail --picture FILE [--repeat R]
//       one JPEG turned into its thumbnail as the loader does it, and stored as the
//       view keeps it
//   picture_view_bench --mode memory --items N
//       N thumbnails of pictures in one view: the bytes they keep and the process's memory
// Prints one line per run, medians in milliseconds and the peak resident memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <wx/mstream.h>

#include "app/app_init.h"
#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/ids.h"
#include "data/picture_icon_view_data.h"
#include "sim_device_builder.h"
#include "thread/thumbnail.h"
#include "util/plist_reader.h"
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"
#include "window/client/content_list_fill.h"
#include "window/client/left_pane.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds, so steps shorter than one millisecond don't come out as 0.
double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Until painted: pending events, idle-time layout (the toolkit's list control arranges
// its icons there), then the paint itself.
void Paint(wxWindow* frame) {
    // Refresh only marks the window as needing a repaint; Update then paints it at once. Without
    // the first, Update would have nothing to do on an unchanged window.
    frame->Refresh();
    frame->Update();
    wxYield();
    // ProcessIdle returns true while a handler asks for more idle time. The cap of ten rounds
    // keeps a handler that always asks from hanging the run.
    for (int i = 0; i < 10 && wxTheApp->ProcessIdle(); ++i) {}
    // Layout done in the idle rounds invalidates areas again, so a second Update is needed to have
    // them painted within the measured time.
    frame->Update();
}

// Waits on the GUI thread while still running its events, so work that is finished through events
// can complete. The condition is tested before the clock, so one that already holds returns true
// without any wait.
bool RunUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        wxYield();
        // The pause keeps the wait from using a whole core. It also sets the resolution: a
        // condition is noticed about 5 ms late at worst, plus the time the events take.
        wxMilliSleep(5);
    }
    return true;
}

// Takes a copy, so the caller's times stay in run order for the lines printed per run. For an even
// count it gives the upper of the two middle values: 4 runs give index 2, the third smallest. The
// vector must not be empty, which main ensures by keeping the repeat count at 1 or more.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Each run adds one entry to every vector, so the same index means the same run; main relies on
// this when it prints the runs.
struct Times {
    std::vector<double> choose, camera_roll, photos;
};

// --- ours --------------------------------------------------------------------

wxTreeItemId FindNode(wxTreeCtrl* tree, const wxString& prefix) {
    // Depth first, testing an item before its children, so the first match in display order wins.
    // It is a std::function because a lambda held in auto could not call itself by name.
    std::function<wxTreeItemId(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
        if (tree->GetItemText(item).StartsWith(prefix)) return item;
        // Each level of the recursion has its own cookie, so walking a subtree does not disturb
        // the iteration of its parent.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            if (wxTreeItemId found = walk(child); found.IsOk()) return found;
        // An invalid id means that nothing matched in this subtree; the caller's loop then goes on
        // to the next sibling.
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
                // The lock covers only the reading of the state. It is released when the lambda
                // returns, before RunUntil runs events or sleeps, so the detection is not held up
                // by the wait.
                wxMutexLocker lock(AppData::detecting_device_lock_);
                // A count of zero is not enough by itself: without an entry in the chooser there
                // would be no device for the event below to choose.
                return AppData::detecting_device == 0 && app.selection_combo_box_->GetCount() > 0;
            },
            std::chrono::seconds(300))) {
        std::fprintf(stderr, "no device detected (is HV_DEVICE_SIM_ROOT set?)\n");
        return false;
    }
    // Paints what the detection left pending, so that it does not count towards the first choice.
    Paint(app.main_frame_);
    for (int i = 0; i < repeat; ++i) {
        auto start = Clock::now();
        // Setting the selection of a combo box from code sends no event, so the event of a user's
        // choice is built by hand, with the control as its source and entry 0 as the choice.
        wxCommandEvent chosen(wxEVT_COMBOBOX, ids::kDeviceChooser);
        chosen.SetEventObject(app.selection_combo_box_);
        chosen.SetInt(0);
        // The handlers run before this call returns, so what they do directly is inside the
        // measured time.
        app.left_pane_->ProcessWindowEvent(chosen);
        Paint(app.main_frame_);
        times.choose.push_back(Since(start));

        for (const char* node : {"Camera Roll", "Photos"}) {
            // Looked up before the clock starts, and anew in each run instead of keeping an id
            // from before the device was chosen again.
            const wxTreeItemId item = FindNode(app.navigation_tree_ctrl_, node);
            start = Clock::now();
            // Unlike the combo box, the tree control sends its selection events itself when the
            // selection is changed from code.
            app.navigation_tree_ctrl_->SelectItem(item);
            Paint(app.main_frame_);
            (node[0] == 'C' ? times.camera_roll : times.photos).push_back(Since(start));
        }
    }
    app.main_frame_->Close();
    // Closing a frame does not delete it at once, so events are run until the pointer is cleared.
    // Running out of time here does not fail the run, since all times have been taken.
    RunUntil([&] { return app.main_frame_ == nullptr; }, std::chrono::seconds(60));
    return true;
}

// --- stock -------------------------------------------------------------------

wxListView* StockView(wxWindow* parent) {
    auto* view = new wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_ICON | wxLC_AUTOARRANGE);
    // Assigning, as opposed to setting, the image list hands its ownership to the control, which
    // deletes it.
    view->AssignImageList(new wxImageList(100, 100, true, 1), wxIMAGE_LIST_NORMAL);
    view->Hide();
    return view;
}

void FillStock(wxListView* view, plist_t dict, const wxBitmap& placeholder) {
    // The control does not own the records its items point to, so they are deleted while the items
    // can still be asked for them, before DeleteAllItems drops the pointers. On the first fill the
    // view is empty and the loop does nothing.
    for (int i = 0; i < view->GetItemCount(); ++i)
        delete reinterpret_cast<PictureIconViewData*>(view->GetItemData(i));
    view->DeleteAllItems();
    // Emptying the image list makes its indexes start at 0 again, so item i gets image i in every
    // run and the list does not grow from one run to the next.
    view->GetImageList(wxIMAGE_LIST_NORMAL)->RemoveAll();
    const std::vector<plist_t> items = PlistReader::ItemDicts(dict);
    for (size_t i = 0; i < items.size(); ++i) {
        auto* record = new PictureIconViewData;
        record->image_index = view->GetImageList(wxIMAGE_LIST_NORMAL)->Add(placeholder);
        record->size = PlistReader::Uint(items[i], "size");
        record->path = PlistReader::Text(items[i], "path");
        // Derived from the path, so the path has to be set first.
        record->name = content_fill::DisplayNameFromPath(record->path);
        const long index = view->InsertItem(static_cast<long>(i), wxString(), record->image_index);
        // The item keeps only the pointer; the record has to live until the next fill deletes it.
        view->SetItemPtrData(index, reinterpret_cast<wxUIntPtr>(record));
    }
}

// Returns null both when the file can't be opened and when its bytes don't parse, so callers need
// one test. The caller frees the result with plist_free.
plist_t ReadListFile(const std::string& file) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return nullptr;
    std::string bytes;
    char buffer[65536];
    // Reads until a read gives nothing: a file of 100000 bytes comes as 65536, then 34464, then 0.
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
    // Both views share one sizer. A hidden window gets no space in it, so the one shown fills the
    // frame.
    wxListView* views[2] = {StockView(frame), StockView(frame)};
    for (wxListView* view : views) frame->GetSizer()->Add(view, 1, wxEXPAND);
    frame->Show();
    Paint(frame);
    wxBitmap placeholder(100, 100);
    {
        // The scope ends the memory DC, which releases the bitmap, before the bitmap goes into an
        // image list.
        wxMemoryDC dc(placeholder);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    for (int i = 0; i < repeat; ++i) {
        // The previous run leaves the second view shown. Hiding both makes every run fill hidden
        // views, as the first one does, and this is kept out of the timing.
        for (wxListView* view : views) view->Hide();
        frame->Layout();
        auto start = Clock::now();
        FillStock(views[0], camera, placeholder);
        FillStock(views[1], photos, placeholder);
        Paint(frame);
        times.choose.push_back(Since(start));
        for (int v = 0; v < 2; ++v) {
            start = Clock::now();
            // With v = 0 the second view is hidden and the first shown; with v = 1 it is the other
            // way round.
            views[1 - v]->Hide();
            views[v]->Show();
            // Showing or hiding a window does not run the sizer again, so without this the view
            // would not get the frame's area.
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

// --- first screen ----------------------------------------------------------

// The items whose cells meet the view's client area.
std::vector<long> ItemsInView(RkIconView* view) {
    std::vector<long> items;
    const wxRect client(view->GetClientSize());
    for (long i = 0; i < view->GetItemCount(); ++i) {
        wxRect rect;
        view->GetItemRect(i, rect);
        // Items are taken to be laid out in rows from top to bottom, so the first one below the
        // client area ends the scan and a long list is not walked to its end. In an area 600 high
        // the bottom is 599: an item starting at 599 still counts, one at 600 stops the loop.
        if (rect.GetTop() > client.GetBottom()) break;
        if (rect.Intersects(client)) items.push_back(i);
    }
    return items;
}

// Adds one time per run to `times`. `in_view` is overwritten in each run, so the caller gets the
// count of the last one.
bool RunFirstScreen(int repeat, std::vector<double>& times, size_t& in_view, wxSize& frame_size) {
    TrovelApp& app = wxGetApp();
    app.main_frame_ = new TrovelFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize);
    // The size start-up gives the frame.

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
    RkIconView* view = app.camera_roll_icon_view_;
    frame_size = app.main_frame_->GetSize();
    for (int i = 0; i < repeat; ++i) {
        // A fresh choice: placeholders again and new loaders, then Camera Roll at once.
        wxCommandEvent chosen(wxEVT_COMBOBOX, ids::kDeviceChooser);
        chosen.SetEventObject(app.selection_combo_box_);
        chosen.SetInt(0);
        app.left_pane_->ProcessWindowEvent(chosen);
        // Started after the choice, so filling the lists is left out. Finding the tree node is
        // included here, unlike in RunOurs.
        const auto start = Clock::now();
        app.navigation_tree_ctrl_->SelectItem(FindNode(app.navigation_tree_ctrl_, "Camera Roll"));
        Paint(app.main_frame_);
        // Taken after the paint, when the view is shown and its cells have their places. The set
        // then stays fixed for the wait.
        const std::vector<long> items = ItemsInView(view);
        in_view = items.size();
        const bool loaded = RunUntil(
            [&] {
                // One item not yet loaded is enough to go on waiting; with no item in view the
                // wait ends at once.
                for (long item : items)
                    if (!reinterpret_cast<PictureIconViewData*>(view->GetItemData(item))->loaded)
                        return false;
                return true;
            },
            std::chrono::seconds(60));
        // Inside the measured time, so that it ends with the thumbnails on screen and not just
        // marked as loaded.
        Paint(app.main_frame_);
        if (!loaded) return false;
        times.push_back(Since(start));
    }
    app.main_frame_->Close();
    RunUntil([&] { return app.main_frame_ == nullptr; }, std::chrono::seconds(60));
    return true;
}

// --- thumbnail ---------------------------------------------------------------

bool RunThumbnail(const std::string& picture, int repeat) {
    std::vector<double> make, store;
    RkIconImageList images(thumbnail::kSide, thumbnail::kSide);
    // Replace needs an existing slot, so a blank bitmap makes one. Every run replaces the same
    // slot, so the bytes reported at the end are those of a single thumbnail.
    const int index = images.Add(wxBitmap(thumbnail::kSide, thumbnail::kSide));
    for (int i = 0; i < repeat; ++i) {
        auto start = Clock::now();
        const wxImage image = thumbnail::Make(picture, wxBITMAP_TYPE_JPEG);
        make.push_back(Since(start));
        // Checked before the image is stored; a picture that fails ends the mode without printing
        // any median.
        if (!image.IsOk()) {
            std::fprintf(stderr, "%s does not decode\n", picture.c_str());
            return false;
        }
        start = Clock::now();
        images.Replace(index, image);
        store.push_back(Since(start));
    }
    std::printf("thumbnail median %.1f ms (decode and scale, on the loader)\n", Median(make));
    std::printf(
        "thumbnail store median %.2f ms (compressed into the view, on the GUI thread),"
        " %zu bytes\n",
        Median(store), images.GetOwnBytes(index));
    return true;
}

// --- memory ------------------------------------------------------------------

long ResidentMiB() {
    // The first two fields of statm are the total and the resident size, both in pages. If they
    // can't be read the result is 0.
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    // With pages of 4096 bytes, 51200 resident pages make 51200 * 4 / 1024 = 200 MiB. Fractions
    // are dropped.
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

bool RunMemory(int items) {
    // Thumbnails of 64 different camera-like pictures, as the loader makes them.
    std::vector<wxImage> thumbnails;
    // Made before the first memory reading, so these source images count in all three readings and
    // cancel out when they are compared.
    for (uint32_t seed = 0; seed < 64; ++seed) {
        const std::string jpeg = simdev::MakeJpeg(800, 600, seed);
        // The stream reads straight from the string's buffer without copying it, so `jpeg` has to
        // outlive the decoding.
        wxMemoryInputStream in(jpeg.data(), jpeg.size());
        wxImage picture(in, wxBITMAP_TYPE_JPEG);
        thumbnails.push_back(picture.Scale(thumbnail::kSide, thumbnail::kSide));
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1200, 800));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* view = new RkIconView(frame, wxID_ANY);
    view->AssignImageList(new RkIconImageList(thumbnail::kSide, thumbnail::kSide),
                          wxIMAGE_LIST_NORMAL);
    frame->GetSizer()->Add(view, 1, wxEXPAND);
    frame->Show();
    Paint(frame);
    const long before = ResidentMiB();
    RkIconImageList* images = view->GetImageList(wxIMAGE_LIST_NORMAL);
    wxBitmap placeholder(thumbnail::kSide, thumbnail::kSide);
    // Each item gets an image slot of its own, although all show the same placeholder, so that
    // replacing one later changes only that item.
    for (int i = 0; i < items; ++i) view->InsertItem(i, images->Add(placeholder));
    Paint(frame);
    const long placeholders = ResidentMiB();
    size_t bytes = 0, largest = 0;
    for (int i = 0; i < items; ++i) {
        // The 64 sources are used in turn: item 64 gets the first again, item 65 the second. Each
        // is stored in the slot of its own item.
        images->Replace(view->GetItemImage(i), thumbnails[i % thumbnails.size()]);
        bytes += images->GetOwnBytes(view->GetItemImage(i));
        largest = std::max(largest, images->GetOwnBytes(view->GetItemImage(i)));
    }
    // Painted at the top, in the middle and at the end.
    for (int row : {0, items / view->RkGetItemsPerRow() / 2, items / view->RkGetItemsPerRow()}) {
        // With 30000 items at 10 per row the rows are 0, 1500 and 3000. Multiplying before
        // dividing keeps the position exact: for a spacing of 130, row 1500 gives 195000 / 20 =
        // 9750, while dividing first would give 9000.
        view->Scroll(0, row * view->GetItemSpacing().y / 20);
        Paint(frame);
    }
    const long loaded = ResidentMiB();
    std::printf(
        "memory: %d items; resident %ld MiB with no item, %ld MiB with placeholders, "
        "%ld MiB with every thumbnail loaded\n",
        items, before, placeholders, loaded);
    std::printf("memory: thumbnails keep %.1f MiB, %.0f bytes each on average, %zu at most\n",
                bytes / 1048576.0, static_cast<double>(bytes) / items, largest);
    frame->Destroy();
    return true;
}

}  // namespace

// Defines wxGetApp for this class but no main function, since the benchmark has its own and runs
// events itself instead of entering the application's main loop.
wxIMPLEMENT_APP_NO_MAIN(TrovelApp);

// Returns 0 when the mode ran through, 1 when it failed, and 2 for wrong arguments or when the
// toolkit or the shared state can't be set up.
int main(int argc, char** argv) {
    std::string mode = "ours";
    std::string device_dir, picture;
    int repeat = 3, items = 30000;
    // Options come in pairs of name and value. A last name without its value is ignored, and so is
    // a pair with an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--mode"))
            mode = argv[i + 1];
        else if (!std::strcmp(argv[i], "--device"))
            device_dir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--picture"))
            picture = argv[i + 1];
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--items"))
            items = std::max(1, std::atoi(argv[i + 1]));
    }
    const bool known = mode == "ours" || (mode == "stock" && !device_dir.empty()) ||
                       mode == "first-screen" || (mode == "thumbnail" && !picture.empty()) ||
                       mode == "memory";
    if (!known) {
        std::fprintf(stderr,
                     "usage: picture_view_bench --mode ours|first-screen [--repeat N]\n"
                     "       picture_view_bench --mode stock --device DIR [--repeat N]\n"
                     "       picture_view_bench --mode thumbnail --picture FILE [--repeat N]\n"
                     "       picture_view_bench --mode memory [--items N]\n");
        return 2;
    }
    // Set before the toolkit starts, so that it uses this object and wxGetApp returns it.
    wxApp::SetInstance(new TrovelApp);
    // The toolkit is told of the program name only, so it does not try to parse the benchmark's
    // own options.
    int wx_argc = 1;
    if (!wxEntryStart(wx_argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    // wxEntryStart does not call the application's OnInit, so these steps are made here, before
    // any mode creates a window.
    RkInstallDiagnostics();
    RkRegisterHandlers();
    if (!RkInitSharedState()) return 2;

    bool ok = true;
    if (mode == "ours" || mode == "stock") {
        Times times;
        ok = mode == "ours" ? RunOurs(repeat, times) : RunStock(device_dir, repeat, times);
        // A failed run may have left the vectors short or empty, so neither the lines per run nor
        // the medians are computed then.
        if (ok) {
            for (int i = 0; i < repeat; ++i)
                std::printf("%s: choose %.1f ms, camera roll %.1f ms, photos %.1f ms\n",
                            mode.c_str(), times.choose[i], times.camera_roll[i], times.photos[i]);
            std::printf("%s median choose %.1f ms\n", mode.c_str(), Median(times.choose));
            std::printf("%s median camera-roll %.1f ms\n", mode.c_str(), Median(times.camera_roll));
            std::printf("%s median photos %.1f ms\n", mode.c_str(), Median(times.photos));
        }
    } else if (mode == "first-screen") {
        std::vector<double> times;
        size_t in_view = 0;
        wxSize frame_size;
        ok = RunFirstScreen(repeat, times, in_view, frame_size);
        if (ok) {
            for (double t : times)
                std::printf(
                    "first-screen: %zu thumbnails in view (window %dx%d) loaded %.0f ms "
                    "after opening\n",
                    in_view, frame_size.x, frame_size.y, t);
            std::printf("first-screen median %.0f ms\n", Median(times));
        }
    } else if (mode == "thumbnail") {
        ok = RunThumbnail(picture, repeat);
    } else {
        ok = RunMemory(items);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KiB. It is the peak since the process started, toolkit included, so
    // modes can be compared only between separate processes.
    std::printf("%s peak %ld MiB\n", mode.c_str(), usage.ru_maxrss / 1024);
    wxEntryCleanup();
    return ok ? 0 : 1;
}
