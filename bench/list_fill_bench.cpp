// Times the choice of a music category until the window is painted: content
// list fill, saved row copy and the three filter lists.
//   list_fill_bench --list music.plist --mode ours|floor|precomputed|stock [--repeat N]
// ours:        the program's list class and fill functions;
// floor:       bare wxDataViewCtrls over minimal virtual list models doing the same work
//              (every text built, a full row copy, the filter values);
// precomputed: the same controls painting texts made before the clock starts: what the
//              toolkit itself costs;
// stock:       wxDataViewListCtrl rows appended one by one (values from a hash set as in ours).
// The first choice fills empty lists; every further one refills the filled lists.
// Prints one line per choice, the first fill, the median refill in milliseconds and the
// peak resident memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <plist/plist.h>
#include <sys/resource.h>
#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "list_bench_support.h"

#include "data/public_list_view_copy.h"
#include "data/public_list_view_data.h"
#include "util/plist_reader.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/client/content_list_fill.h"

namespace {

using Clock = std::chrono::steady_clock;

// Indices 1 to 6 are the text columns of the content list, and 4 to 6 also title the three filter
// lists, hence kHeaders[4 + i] below. Reordering the entries shifts the titles of several lists
// against their data.
const char* const kHeaders[] = {"Type", "Title", "Time", "Size", "Genres", "Artists", "Albums"};

void Paint(wxFrame* frame) {
    // Refresh only marks the window as dirty, and Update paints it at once. wxYield then handles
    // events that are still queued, and the second Update paints whatever those events made dirty,
    // so the caller's clock covers the painting and not just the request for it.
    frame->Refresh();
    frame->Update();
    wxYield();
    frame->Update();
}

// --- ours --------------------------------------------------------------------

struct Ours {
    RkDataViewListCtrl* list;
    RkDataViewListCtrl* filters[3];
    PublicListViewCopy copy;

    // Builds the window that the other modes rebuild with their own controls: three filter lists
    // side by side above the content list, with the same widths and split position, so that the
    // timings compare like with like. The parent must already have a sizer, because the splitter
    // is added to it without a check.
    explicit Ours(wxWindow* parent) {
        auto* splitter = new wxSplitterWindow(parent, wxID_ANY);
        auto* panel = new wxPanel(splitter);
        auto* grid = new wxGridSizer(3, 0, 0);
        panel->SetSizer(grid);
        const char* names[] = {"Genres", "Artists", "Albums"};
        for (int i = 0; i < 3; ++i) {
            filters[i] = new RkDataViewListCtrl(panel, 301 + i);
            filters[i]->AppendTextColumn(names[i], wxDATAVIEW_CELL_INERT, 150);
            grid->Add(filters[i], 1, wxEXPAND);
        }
        list = new RkDataViewListCtrl(splitter, 304, wxDefaultPosition, wxDefaultSize,
                                      wxDV_ROW_LINES | wxDV_MULTIPLE);
        list->AppendToggleColumn("", wxDATAVIEW_CELL_ACTIVATABLE, 40);
        list->AppendBitmapColumn("Type", wxDATAVIEW_CELL_INERT, 50);
        for (int i = 1; i < 7; ++i) list->AppendTextColumn(kHeaders[i], wxDATAVIEW_CELL_INERT, 100);
        splitter->SplitHorizontally(panel, list, 200);
        parent->GetSizer()->Add(splitter, 1, wxEXPAND);
    }

    // As the left pane does it: each list is emptied and filled inside one batch, so the
    // model is reset once per list; the filter values are gathered while the content list's
    // batch ends.
    void Choose(plist_t music, const wxBitmap& icon) {
        // Declared outside the inner scope so that it outlives the batch. Waiting on it inside the
        // scope would hold back the end of the batch until the filter values were ready, and the
        // two would no longer overlap.
        std::future<std::vector<std::vector<wxString>>> pending;
        {
            RkDataViewListCtrl::Batch batch(list);
            list->DeleteAllItems();
            content_fill::AppendContentItems(list, music, 1, icon);
            copy.Clear();
            // The filter values are read from this saved copy, so it has to be complete before the
            // gathering starts, and it must not be changed until get() has returned.
            content_fill::SaveRows(list, copy);
            // These are column numbers of the content list: 0 is the check box, 1 the icon, 2 to 4
            // title, time and size, so 5, 6 and 7 are genre, artist and album. Result i belongs to
            // filters[i].
            pending = content_fill::FilterValueListsAsync(copy, {5, 6, 7});
        }
        // Blocks until all three value lists are there; the content list's batch has already been
        // closed by this point.
        std::vector<std::vector<wxString>> values = pending.get();
        for (int i = 0; i < 3; ++i) {
            RkDataViewListCtrl::Batch batch(filters[i]);
            filters[i]->DeleteAllItems();
            content_fill::AppendFilterRows(filters[i], std::move(values[i]));
        }
    }
};

// --- floor -------------------------------------------------------------------

// A saved row with every text of its own, as a copy without item references keeps it.
struct FullCopyItem {
    bool checked = false;
    wxBitmap icon;
    wxString title, time, size_text, genre, artist, album;
    int catalog_type = 0;
    uint64_t size = 0;
    wxString path, group_name;
};
using FullCopy = std::vector<std::unique_ptr<FullCopyItem>>;

using list_bench::FloorRow;
using list_bench::PrecomputedModel;

// Holds the rows itself and answers the control from them. The control only learns of a change in
// the row count through Reset, so whoever alters the vector has to call it before the next paint.
class FloorModel : public wxDataViewVirtualListModel {
public:
    std::vector<FloorRow> rows;
    unsigned int GetColumnCount() const override { return 8; }
    // These names must match the variant types that the toggle, bitmap and text renderers expect,
    // and GetValueByRow must fill the variant with the same type for the same column.
    wxString GetColumnType(unsigned int col) const override {
        return col == 0 ? "bool" : col == 1 ? "wxBitmap" : "string";
    }
    void GetValueByRow(wxVariant& v, unsigned int row, unsigned int col) const override {
        const FloorRow& r = rows[row];
        if (col == 0)
            v = r.checked;
        else if (col == 1)
            v << r.icon;
        else
            v = r.cells[col - 2];
    }
    bool SetValueByRow(const wxVariant& v, unsigned int row, unsigned int col) override {
        // Only the check box can change; an edit of another column is accepted without storing
        // anything.
        if (col == 0) rows[row].checked = v.GetBool();
        return true;
    }
};

class FloorTextModel : public wxDataViewVirtualListModel {
public:
    std::vector<wxString> rows;
    unsigned int GetColumnCount() const override { return 1; }
    wxString GetColumnType(unsigned int) const override { return "string"; }
    void GetValueByRow(wxVariant& v, unsigned int row, unsigned int) const override {
        v = rows[row];
    }
    bool SetValueByRow(const wxVariant&, unsigned int, unsigned int) override { return false; }
};

struct Floor {
    FloorModel* model = new FloorModel;
    FloorTextModel* filter_models[3] = {new FloorTextModel, new FloorTextModel, new FloorTextModel};
    FullCopy copy;

    explicit Floor(wxWindow* parent) {
        auto* splitter = new wxSplitterWindow(parent, wxID_ANY);
        auto* panel = new wxPanel(splitter);
        auto* grid = new wxGridSizer(3, 0, 0);
        panel->SetSizer(grid);
        for (int i = 0; i < 3; ++i) {
            auto* filter = new wxDataViewCtrl(panel, 301 + i);
            filter->AssociateModel(filter_models[i]);
            // A new model starts with one reference held by its creator, and AssociateModel adds
            // the control's own. Giving up the first leaves the control as the owner, so the raw
            // pointer kept in this struct is valid only while the control lives.
            filter_models[i]->DecRef();
            filter->AppendTextColumn(kHeaders[4 + i], 0, wxDATAVIEW_CELL_INERT, 150);
            grid->Add(filter, 1, wxEXPAND);
        }
        auto* list = new wxDataViewCtrl(splitter, 304, wxDefaultPosition, wxDefaultSize,
                                        wxDV_ROW_LINES | wxDV_MULTIPLE);
        list->AssociateModel(model);
        model->DecRef();
        list->AppendToggleColumn("", 0, wxDATAVIEW_CELL_ACTIVATABLE, 40);
        list->AppendBitmapColumn("Type", 1, wxDATAVIEW_CELL_INERT, 50);
        // The model column is one higher than the header index, because the check box takes column
        // 0. Title is header 1 and model column 2.
        for (int i = 1; i < 7; ++i)
            list->AppendTextColumn(kHeaders[i], i + 1, wxDATAVIEW_CELL_INERT, 100);
        splitter->SplitHorizontally(panel, list, 200);
        parent->GetSizer()->Add(splitter, 1, wxEXPAND);
    }

    void Choose(plist_t music, const wxBitmap& icon) {
        // The rows go first and the control is told straight away that none are left. Without
        // Reset(0) it would still hold the old row count while the vector is being rebuilt.
        model->rows.clear();
        model->Reset(0);
        std::vector<content_fill::ContentRow> rows = content_fill::ContentRows(music, 1);
        model->rows.reserve(rows.size());
        for (content_fill::ContentRow& r : rows) {
            // The reference is used only within this pass. The reserve above also keeps the vector
            // from moving its rows while it grows.
            FloorRow& row = model->rows.emplace_back();
            row.icon = icon;
            // wxString (wx 3.2) has no move constructor: swap instead of copying.
            wxString* texts[] = {&r.title, &r.time, &r.size_text, &r.genre, &r.artist, &r.album};
            for (int i = 0; i < 6; ++i) row.cells[i].swap(*texts[i]);
            row.record = std::make_unique<PublicListViewData>();
            row.record->catalog_type = r.catalog_type;
            row.record->size = r.size;
            row.record->path.swap(r.path);
        }
        // Announced once, after the last row is complete, so the control takes in the whole list
        // in one step instead of a notification per row.
        model->Reset(model->rows.size());
        copy.clear();
        copy.reserve(model->rows.size());
        // Copies the rows text by text on purpose: the swap used above would empty the rows that
        // the control is about to paint.
        for (const FloorRow& row : model->rows) {
            auto item = std::make_unique<FullCopyItem>();
            item->checked = row.checked;
            item->icon = row.icon;
            item->title = row.cells[0];
            item->time = row.cells[1];
            item->size_text = row.cells[2];
            item->genre = row.cells[3];
            item->artist = row.cells[4];
            item->album = row.cells[5];
            item->catalog_type = row.record->catalog_type;
            item->size = row.record->size;
            item->path = row.record->path;
            copy.push_back(std::move(item));
        }
        for (int i = 0; i < 3; ++i) {
            // Pointers spare a second copy of each text. They point into model->rows, which must
            // therefore not grow or shrink until FilterValues has returned.
            std::vector<const wxString*> values;
            values.reserve(model->rows.size());
            // cells[3], cells[4] and cells[5] are genre, artist and album, in the order of the
            // filter lists' headers.
            for (const FloorRow& row : model->rows) values.push_back(&row.cells[3 + i]);
            filter_models[i]->rows = content_fill::FilterValues(values);
            filter_models[i]->Reset(filter_models[i]->rows.size());
        }
    }
};

// --- precomputed floor ---------------------------------------------------------

class PrecomputedTextModel : public wxDataViewVirtualListModel {
public:
    // Borrowed from Precomputed::filter_rows. It has to be set before the first Reset with a count
    // above zero, since GetValueByRow follows it without a check.
    const std::vector<wxString>* rows = nullptr;
    unsigned int GetColumnCount() const override { return 1; }
    wxString GetColumnType(unsigned int) const override { return "string"; }
    void GetValueByRow(wxVariant& v, unsigned int row, unsigned int) const override {
        v = (*rows)[row];
    }
    bool SetValueByRow(const wxVariant&, unsigned int, unsigned int) override { return false; }
};

// The models point at the vectors in this struct instead of owning rows, so an object of this type
// must stay where it was built: a copied or moved one would leave the models reading the old
// vectors.
struct Precomputed {
    PrecomputedModel* model = new PrecomputedModel;
    PrecomputedTextModel* filter_models[3] = {new PrecomputedTextModel, new PrecomputedTextModel,
                                              new PrecomputedTextModel};
    std::vector<FloorRow> rows;
    std::vector<wxString> filter_rows[3];
    bool made = false;

    explicit Precomputed(wxWindow* parent) {
        auto* splitter = new wxSplitterWindow(parent, wxID_ANY);
        auto* panel = new wxPanel(splitter);
        auto* grid = new wxGridSizer(3, 0, 0);
        panel->SetSizer(grid);
        for (int i = 0; i < 3; ++i) {
            auto* filter = new wxDataViewCtrl(panel, 301 + i);
            filter_models[i]->rows = &filter_rows[i];
            filter->AssociateModel(filter_models[i]);
            filter_models[i]->DecRef();
            filter->AppendTextColumn(kHeaders[4 + i], 0, wxDATAVIEW_CELL_INERT, 150);
            grid->Add(filter, 1, wxEXPAND);
        }
        auto* list = new wxDataViewCtrl(splitter, 304, wxDefaultPosition, wxDefaultSize,
                                        wxDV_ROW_LINES | wxDV_MULTIPLE);
        // Points at a vector that is still empty. A virtual list model starts with no rows, so the
        // control asks for none until Choose announces them.
        model->rows = &rows;
        list->AssociateModel(model);
        model->DecRef();
        list->AppendToggleColumn("", 0, wxDATAVIEW_CELL_ACTIVATABLE, 40);
        list->AppendBitmapColumn("Type", 1, wxDATAVIEW_CELL_INERT, 50);
        for (int i = 1; i < 7; ++i)
            list->AppendTextColumn(kHeaders[i], i + 1, wxDATAVIEW_CELL_INERT, 100);
        splitter->SplitHorizontally(panel, list, 200);
        parent->GetSizer()->Add(splitter, 1, wxEXPAND);
    }

    // Outside the clock: every text and every filter value, once.
    void Prepare(plist_t music, const wxBitmap& icon) {
        // Replaces the contents but not the vector, so the pointer held by the model stays good.
        // The models are not told here; that is left to Choose, inside the clock.
        rows = list_bench::PrecomputedRows(music, icon);
        for (int i = 0; i < 3; ++i) {
            std::vector<const wxString*> values;
            values.reserve(rows.size());
            for (const FloorRow& row : rows) values.push_back(&row.cells[3 + i]);
            filter_rows[i] = content_fill::FilterValues(values);
        }
    }

    void Choose(plist_t, const wxBitmap&) {
        // The data is the same on every choice, so resetting the four models is all the work done
        // here, and the rest of the measured time is the painting that follows.
        model->Reset(rows.size());
        for (int i = 0; i < 3; ++i) filter_models[i]->Reset(filter_rows[i].size());
    }
};

// --- stock -------------------------------------------------------------------

struct Stock {
    wxDataViewListCtrl* list;
    wxDataViewListCtrl* filters[3];
    FullCopy copy;

    explicit Stock(wxWindow* parent) {
        auto* splitter = new wxSplitterWindow(parent, wxID_ANY);
        auto* panel = new wxPanel(splitter);
        auto* grid = new wxGridSizer(3, 0, 0);
        panel->SetSizer(grid);
        for (int i = 0; i < 3; ++i) {
            filters[i] = new wxDataViewListCtrl(panel, 301 + i);
            filters[i]->AppendTextColumn(kHeaders[4 + i], wxDATAVIEW_CELL_INERT, 150);
            grid->Add(filters[i], 1, wxEXPAND);
        }
        list = new wxDataViewListCtrl(splitter, 304, wxDefaultPosition, wxDefaultSize,
                                      wxDV_ROW_LINES | wxDV_MULTIPLE);
        list->AppendToggleColumn("", wxDATAVIEW_CELL_ACTIVATABLE, 40);
        // The column is built by hand so that the store also gets its variant type. 1 is the model
        // column and 50 the width; the column has to be appended second to match the order of the
        // values in each row.
        list->AppendColumn(new wxDataViewColumn("Type", new wxDataViewBitmapRenderer, 1, 50),
                           "wxBitmap");
        for (int i = 1; i < 7; ++i) list->AppendTextColumn(kHeaders[i], wxDATAVIEW_CELL_INERT, 100);
        splitter->SplitHorizontally(panel, list, 200);
        parent->GetSizer()->Add(splitter, 1, wxEXPAND);
    }

    void Choose(plist_t music, const wxBitmap& icon) {
        // The list treats item data as a plain number and doesn't free what it points to, so the
        // records must be deleted while the rows can still be asked for them. On the first choice
        // the list is empty and the loop does nothing.
        for (unsigned row = 0; row < static_cast<unsigned>(list->GetItemCount()); ++row)
            delete reinterpret_cast<PublicListViewData*>(list->GetItemData(list->RowToItem(row)));
        list->DeleteAllItems();
        wxVariant bitmap;
        bitmap << icon;
        for (content_fill::ContentRow& r : content_fill::ContentRows(music, 1)) {
            // One value per column, in column order: check box, icon, then the six texts. The
            // count and the types have to match the columns appended in the constructor.
            wxVector<wxVariant> values;
            values.push_back(false);
            values.push_back(bitmap);
            for (wxString* text : {&r.title, &r.time, &r.size_text, &r.genre, &r.artist, &r.album})
                values.push_back(*text);
            auto* record = new PublicListViewData;
            record->catalog_type = r.catalog_type;
            record->size = r.size;
            record->path = r.path;
            // Each call adds a row and notifies the control by itself, which is the cost this mode
            // is there to show. The record travels with the row as its item data.
            list->AppendItem(values, reinterpret_cast<wxUIntPtr>(record));
        }
        copy.clear();
        const int count = list->GetItemCount();
        for (int row = 0; row < count; ++row) {
            auto item = std::make_unique<FullCopyItem>();
            item->checked = list->GetToggleValue(row, 0);
            wxVariant icon_value;
            list->GetValue(icon_value, row, 1);
            // With a variant on the right, this operator reads the bitmap out of it; the same sign
            // with the variant on the left, as above, stores one.
            item->icon << icon_value;
            item->title = list->GetTextValue(row, 2);
            item->time = list->GetTextValue(row, 3);
            item->size_text = list->GetTextValue(row, 4);
            item->genre = list->GetTextValue(row, 5);
            item->artist = list->GetTextValue(row, 6);
            item->album = list->GetTextValue(row, 7);
            const auto* record =
                reinterpret_cast<PublicListViewData*>(list->GetItemData(list->RowToItem(row)));
            item->catalog_type = record->catalog_type;
            item->size = record->size;
            item->path = record->path;
            copy.push_back(std::move(item));
        }
        for (int i = 0; i < 3; ++i) {
            filters[i]->DeleteAllItems();
            // GetTextValue returns its text by value, so the strings need a home of their own
            // while FilterValues works on pointers to them. The pointers are taken only after the
            // last push, when the strings no longer move.
            std::vector<wxString> texts;
            texts.reserve(count);
            for (int row = 0; row < count; ++row) texts.push_back(list->GetTextValue(row, 5 + i));
            std::vector<const wxString*> values;
            for (const wxString& t : texts) values.push_back(&t);
            for (const wxString& value : content_fill::FilterValues(values)) {
                wxVector<wxVariant> cells;
                cells.push_back(value);
                filters[i]->AppendItem(cells);
            }
        }
    }
};

// Holds for an implementation that has a Prepare method, which here is Precomputed alone. Run can
// then call it without the other three needing an empty one.
template <class Impl>
concept Prepared = requires(Impl impl, plist_t music, const wxBitmap& icon) {
    impl.Prepare(music, icon);
};

// Runs one implementation from its empty window to the last refill and returns one time in
// milliseconds per choice, in order. The frame must have its sizer set before the call, because
// the constructors add their splitter to it.
template <class Impl>
std::vector<double> Run(wxFrame* frame, plist_t music, int repeat) {
    Impl impl(frame);
    frame->Layout();
    frame->Show();
    // Paints the empty window before any clock starts, so creating and first showing the controls
    // doesn't count towards the first fill.
    Paint(frame);
    const wxBitmap icon(16, 16);
    // Checked at compile time, so the call isn't even compiled for types without the method. It
    // stands before the loop to keep the making of the texts out of the times.
    if constexpr (Prepared<Impl>) impl.Prepare(music, icon);
    std::vector<double> times;
    for (int i = 0; i < repeat; ++i) {
        const auto start = Clock::now();
        impl.Choose(music, icon);
        // Inside the clock on purpose: a virtual list fetches its cell values when it paints, so
        // stopping after Choose would miss that work.
        Paint(frame);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const char* list_file = nullptr;
    std::string mode = "ours";
    int repeat = 3;  // one first fill, then refills
    // Options are read in pairs of name and value. The repeat count is raised to at least 2, so
    // there is a first fill and at least one refill to report; text that isn't a number counts as
    // 0 and becomes 2 as well.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--list"))
            list_file = argv[i + 1];
        else if (!std::strcmp(argv[i], "--mode"))
            mode = argv[i + 1];
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(2, std::atoi(argv[i + 1]));
    }
    if (list_file == nullptr ||
        (mode != "ours" && mode != "floor" && mode != "precomputed" && mode != "stock")) {
        std::fprintf(stderr,
                     "usage: list_fill_bench --list music.plist --mode "
                     "ours|floor|precomputed|stock [--repeat N]\n");
        return 2;
    }
    plist_t music = list_bench::ReadList(list_file);
    if (music == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", list_file);
        return 1;
    }
    // Installed before the toolkit starts, so that start-up uses this GUI application object.
    wxApp::SetInstance(new wxApp);
    // The toolkit is shown only the program name, which keeps it from seeing the benchmark's own
    // options.
    int wx_argc = 1;
    if (!wxEntryStart(wx_argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    // The start-up call above doesn't run the application's own initialisation as the usual entry
    // function would, so it is called by hand.
    wxTheApp->CallOnInit();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1000, 700));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    // The mode was checked above, so the last branch is reached for stock alone.
    std::vector<double> times = mode == "ours"          ? Run<Ours>(frame, music, repeat)
                                : mode == "floor"       ? Run<Floor>(frame, music, repeat)
                                : mode == "precomputed" ? Run<Precomputed>(frame, music, repeat)
                                                        : Run<Stock>(frame, music, repeat);
    const int rows = static_cast<int>(PlistReader::ItemDicts(music).size());
    for (double t : times) std::printf("%s %d rows: %.1f ms\n", mode.c_str(), rows, t);
    std::printf("%s first %.1f ms\n", mode.c_str(), times[0]);
    // The first time is left out because it filled empty lists, while the later ones also had to
    // clear the old rows.
    std::vector<double> refills(times.begin() + 1, times.end());
    if (!refills.empty()) {
        std::sort(refills.begin(), refills.end());
        // Takes the middle entry, or the upper of the two middle ones for an even count: refills
        // of 40 and 44 ms print 44.
        std::printf("%s refill %.1f ms\n", mode.c_str(), refills[refills.size() / 2]);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this figure in KiB, so 204800 prints as 200 MiB. It is the peak of the whole
    // process, including the parsed list and whatever Prepare built.
    std::printf("%s peak %ld MiB\n", mode.c_str(), usage.ru_maxrss / 1024);
    frame->Destroy();
    wxEntryCleanup();
    plist_free(music);
    return 0;
}
