// Times a search keystroke and Check All in the content list of a large music device,
// each until the window is painted.
//   search_bench --root DEVICE_ROOT --list music.plist [--repeat N]
//   search_bench --root DEVICE_ROOT --mode memory [--searches N]
// ours:  the program's main frame on the simulated device: the Music node chosen in the
//        navigation tree, the text set in the search control (which runs the search as a
//        keystroke does), Check All sent as the menu command;
// floor: a bare wxDataViewCtrl of the same size over a minimal virtual list model holding
//        every row's texts made beforehand, reset to the same matching rows (found
//        beforehand) for each keystroke; for Check All every box set and the rows on screen
//        told.
// The two are timed in turn in one process; one line per case gives both medians and
// their ratio, the last line the worst ratio. The memory mode gives the peak resident
// memory before and after many keystrokes in the program's frame alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <plist/plist.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "list_bench_support.h"

#include "app/app_init.h"
#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/ids.h"
#include "util/plist_reader.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/client/content_list_fill.h"
#include "window/client/left_pane.h"
#include "window/tool/search_keys.h"
#include "window/tool/status_hint.h"
#include "window/tool/tool_bar.h"

wxIMPLEMENT_APP_NO_MAIN(TrovelApp);

namespace {

using Clock = std::chrono::steady_clock;

// What a user types: a letter every row holds, narrower texts, no match, and the empty
// text of the cancel button (every row).
const char* const kTexts[] = {"t", "tr", "track 1", "track 12", "album 12", "zz", ""};

double Ms(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// As the list benchmark paints, but only what a keystroke changes: the list (and in the
// program the status line, which repaints itself), not the whole frame.
void Paint(wxWindow* frame, wxWindow* list) {
    list->Refresh();
    frame->Update();
    wxYield();
    frame->Update();
}

long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// One benchmarked implementation: Search(i) shows the rows of kTexts[i], CheckAll() checks
// every row shown, Clear() clears them again (not timed).
class Bench {
public:
    virtual ~Bench() = default;
    virtual void Search(size_t text) = 0;
    virtual void CheckAll() = 0;
    virtual void Clear() = 0;
    virtual int Rows() const = 0;
    virtual wxWindow* Window() const = 0;
    virtual wxWindow* List() const = 0;
};

// --- ours --------------------------------------------------------------------

class Ours : public Bench {
public:
    bool Start() {
        TrovelApp& app = wxGetApp();
        frame_ = new TrovelFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 700));
        app.main_frame_ = frame_;
        frame_->Show();
        app.left_pane_->RkDetectDevice();
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        while (Clock::now() < deadline) {
            wxYield();
            if (app.navigation_tree_ctrl_->GetCount() > 1 && app.refresh_button_->IsEnabled())
                break;
            wxMilliSleep(5);
        }
        wxTreeCtrl* tree = app.navigation_tree_ctrl_;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            if (tree->GetItemText(item).StartsWith("Music")) {
                tree->SelectItem(item);
                frame_->Refresh();
                frame_->Update();
                wxYield();
                return app.public_list_view_->GetItemCount() > 0;
            }
        }
        return false;
    }

    void Search(size_t text) override {
        auto* search =
            wxDynamicCast(wxGetApp().tool_bar_->FindWindow(ids::kSearchCtrl), wxSearchCtrl);
        // Every change of the text runs the search, as a keystroke does.
        search->SetValue(wxString::FromUTF8(kTexts[text]));
    }
    void CheckAll() override { Menu(ids::kCheckAll); }
    void Clear() override { Menu(ids::kClearChecked); }
    int Rows() const override { return wxGetApp().public_list_view_->GetItemCount(); }
    wxWindow* Window() const override { return frame_; }
    wxWindow* List() const override { return wxGetApp().public_list_view_; }

private:
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame_->ProcessWindowEvent(event);
    }

    TrovelFrame* frame_ = nullptr;
};

// --- floor -------------------------------------------------------------------

class Floor : public Bench {
public:
    // `size`: the content list's size in the program's frame, so that both paint as many rows.
    Floor(plist_t music, const wxSize& size) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "floor", wxPoint(0, 720),
                             wxSize(size.x + 20, size.y + 80));
        list_ = new wxDataViewCtrl(frame_, ids::kPublicList, wxPoint(0, 0), size,
                                   wxDV_ROW_LINES | wxDV_MULTIPLE);
        list_->AssociateModel(model_);
        model_->DecRef();
        list_->AppendToggleColumn("", 0, wxDATAVIEW_CELL_ACTIVATABLE, 40);
        list_->AppendBitmapColumn("Type", 1, wxDATAVIEW_CELL_INERT, 50);
        const char* headers[] = {"Title", "Time", "Size", "Genres", "Artists", "Albums"};
        for (int i = 0; i < 6; ++i)
            list_->AppendTextColumn(headers[i], i + 2, wxDATAVIEW_CELL_INERT, 100);
        // The typing goes into a text field, as in the program, not into the list (a list
        // with the focus also tells the accessibility layer about every row it gets).
        text_ = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(0, size.y), wxSize(200, -1));

        // Everything a keystroke needs is made here, outside the timing.
        rows_ = list_bench::PrecomputedRows(music, wxBitmap(16, 16));
        SearchKeys keys;
        for (const list_bench::FloorRow& row : rows_)
            keys.AppendRow({row.cells[0].utf8_string(), row.cells[3].utf8_string(),
                            row.cells[4].utf8_string(), row.cells[5].utf8_string()});
        for (const char* text : kTexts) matches_.push_back(keys.Match(SearchKeys::Fold(text)));
        model_->rows = &rows_;
        model_->shown = &shown_;
        items_ = PlistReader::ItemDicts(music);
        frame_->Show();
        text_->SetFocus();
    }

    void Search(size_t text) override {
        // The keystroke changes the field, then the list shows the rows found.
        text_->ChangeValue(wxString::FromUTF8(kTexts[text]));
        shown_ = matches_[text];
        model_->Reset(shown_.size());
    }
    void CheckAll() override {
        SetAll(true);
        if (count_sizes_) Count();
    }
    void Clear() override { SetAll(false); }
    /// Whether Check All also counts the rows and adds up their sizes from the items, as
    /// the status hint must.
    void SetCountSizes(bool count) { count_sizes_ = count; }
    int Rows() const override { return static_cast<int>(shown_.size()); }
    wxWindow* Window() const override { return frame_; }
    wxWindow* List() const override { return list_; }

private:
    // A repaint of the control alone does not redraw its rows: the rows on screen are told.
    void SetAll(bool value) {
        for (size_t index : shown_) rows_[index].checked = value;
        const int top = list_->GetTopItem().IsOk() ? model_->GetRow(list_->GetTopItem()) : 0;
        const int last = std::min<int>(Rows(), top + list_->GetCountPerPage() + 1);
        for (int row = top; row < last; ++row) model_->RowValueChanged(row, 0);
    }

    void Count() {
        int count = 0;
        std::uint64_t size = 0;
        for (size_t index : shown_) {
            if (!rows_[index].checked) continue;
            ++count;
            size += PlistReader::Uint(items_[index], "size");
        }
        hint_ = status_hint::Text(count, size);
    }

    wxFrame* frame_ = nullptr;
    wxDataViewCtrl* list_ = nullptr;
    wxTextCtrl* text_ = nullptr;
    list_bench::PrecomputedModel* model_ = new list_bench::PrecomputedModel;
    std::vector<list_bench::FloorRow> rows_;
    std::vector<size_t> shown_;
    std::vector<std::vector<size_t>> matches_;
    std::vector<plist_t> items_;
    bool count_sizes_ = false;
    wxString hint_;
};

// Times `action` then the paint of `bench`, after `prepare` (not timed).
template <class Prepare, class Action>
double Time(Bench& bench, Prepare prepare, Action action) {
    prepare();
    Paint(bench.Window(), bench.List());
    const auto start = Clock::now();
    action();
    Paint(bench.Window(), bench.List());
    return Ms(start);
}

// One line per case: ours and the floor taken in turn, so that both see the same load.
void Compare(Bench& ours, Floor& floor, int repeat) {
    double worst_ms = 0, worst_ratio = 0;
    std::string worst_what;
    auto report = [&](const std::string& what, const std::vector<double>& o,
                      const std::vector<double>& f) {
        const double ratio = Median(o) / Median(f);
        std::printf("%-34s ours %6.1f ms  floor %6.1f ms  ratio %.2f\n", what.c_str(), Median(o),
                    Median(f), ratio);
        if (ratio > worst_ratio) {
            worst_ratio = ratio;
            worst_what = what;
        }
    };
    const size_t all = std::size(kTexts) - 1;  // the empty text: every row
    for (size_t text = 0; text < std::size(kTexts); ++text) {
        std::vector<double> o, f;
        for (int i = 0; i < repeat; ++i)
            for (Bench* bench : {static_cast<Bench*>(&ours), static_cast<Bench*>(&floor)}) {
                // From every row, as after the cancel button, to the rows of the text.
                const double ms = Time(
                    *bench, [&] { bench->Search(all); }, [&] { bench->Search(text); });
                (bench == &ours ? o : f).push_back(ms);
            }
        if (ours.Rows() != floor.Rows())
            std::printf("rows differ: %d, %d\n", ours.Rows(), floor.Rows());
        worst_ms = std::max(worst_ms, Median(o));
        report("keystroke \"" + std::string(kTexts[text]) + "\" " + std::to_string(ours.Rows()) +
                   " rows",
               o, f);
    }
    std::printf("keystroke worst: ours %.1f ms\n", worst_ms);
    // Check All on every row, from none checked.
    auto check_all = [&](const std::string& what) {
        std::vector<double> o, f;
        for (int i = 0; i < repeat; ++i)
            for (Bench* bench : {static_cast<Bench*>(&ours), static_cast<Bench*>(&floor)}) {
                const double ms = Time(
                    *bench,
                    [&] {
                        bench->Search(all);
                        bench->Clear();
                    },
                    [&] { bench->CheckAll(); });
                (bench == &ours ? o : f).push_back(ms);
            }
        report(what, o, f);
    };
    check_all("check all " + std::to_string(ours.Rows()) + " rows");
    // The same against a floor that also counts the checked rows and adds up their sizes
    // from the items, as the status hint must.
    floor.SetCountSizes(true);
    check_all("check all, floor counting sizes");
    floor.SetCountSizes(false);
    std::printf("worst ours/floor: %.2f (%s)\n", worst_ratio, worst_what.c_str());
}

// Peak resident memory before and after many keystrokes in the program's frame alone.
void Memory(Bench& ours, int searches) {
    for (size_t text = 0; text < std::size(kTexts); ++text) ours.Search(text);
    Paint(ours.Window(), ours.List());
    const long before = PeakKib();
    for (int i = 0; i < searches; ++i) {
        ours.Search(static_cast<size_t>(i) % std::size(kTexts));
        if (i % 50 == 0) Paint(ours.Window(), ours.List());
    }
    Paint(ours.Window(), ours.List());
    std::printf("peak memory: %ld MiB before %d searches, %ld MiB after\n", before / 1024, searches,
                PeakKib() / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    const char* root = nullptr;
    const char* list_file = nullptr;
    std::string mode = "compare";
    int repeat = 9;
    int searches = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--root"))
            root = argv[i + 1];
        else if (!std::strcmp(argv[i], "--list"))
            list_file = argv[i + 1];
        else if (!std::strcmp(argv[i], "--mode"))
            mode = argv[i + 1];
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--searches"))
            searches = std::max(0, std::atoi(argv[i + 1]));
    }
    if (root == nullptr || (mode == "compare" && list_file == nullptr) ||
        (mode != "compare" && mode != "memory")) {
        std::fprintf(stderr,
                     "usage: search_bench --root DEVICE_ROOT --list music.plist [--repeat N]\n"
                     "       search_bench --root DEVICE_ROOT --mode memory [--searches N]\n");
        return 2;
    }
    setenv("HV_DEVICE_SIM_ROOT", root, 1);
    int wx_argc = 1;
    if (!wxEntryStart(wx_argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    RkInstallDiagnostics();
    RkRegisterHandlers();
    if (!RkInitSharedState()) return 2;

    Ours ours;
    if (!ours.Start()) {
        std::fprintf(stderr, "the device's music did not show\n");
        return 1;
    }
    if (mode == "memory") {
        Memory(ours, searches);
    } else {
        plist_t music = list_bench::ReadList(list_file);
        if (music == nullptr) return 1;
        {
            // Below the program's frame, with a list of the same size: as many rows painted.
            Floor floor(music, wxGetApp().public_list_view_->GetSize());
            Compare(ours, floor, repeat);
            floor.Window()->Destroy();
        }
        plist_free(music);
    }
    ours.Window()->Destroy();
    wxYield();
    wxEntryCleanup();
    return 0;
}
