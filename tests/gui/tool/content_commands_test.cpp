// The tool bar's commands on what the content view shows, in the main frame against a
// simulated device: status hints, view buttons, check commands and search.
#include <clocale>
#include <string>
#include <vector>

#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/shell_fixture.h"
#include "data/app_data.h"
#include "data/public_list_view_copy.h"
#include "data/public_list_view_data.h"
#include "gui_kit.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_view.h"
#include "window/client/content_list_fill.h"
#include "window/client/device_content_view.h"
#include "window/client/right_pane.h"
#include "window/client/status_bar.h"
#include "window/tool/tool_bar.h"

using namespace trovel::test;
using simdev::Group;
using simdev::Item;
using simdev::ListKind;

namespace {

constexpr uint64_t kMiB = 1u << 20;

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

class ContentCommandsTest : public ShellTest {
protected:
    // A device with music, one book, camera roll and photos, detected in a shown frame.
    void Start() {
        WriteDevice();
        TrovelFrame* frame = CreateFrame();
        frame->SetSize(0, 0, 1000, 700);
        frame->Show();
        ASSERT_TRUE(DetectAndWait());
        ASSERT_FALSE(ChooserEntries().empty());
    }

    void WriteDevice() {
        simdev::Device device = AddDevice("dev", "Device");
        device.WriteList(ListKind::Music,
                         std::vector<Item>{
                             Track("Tom & Jerry", "Rock", "Ann", "First", kMiB),
                             Track("Café Olé", "Progressive Rock", "Bob", "Second", kMiB),
                             Track("Third", "Pop", "Élodie", "First", kMiB),
                             Track("0:4:5", "Jazz", "Cy", "Blue", 5 * kMiB),
                         });
        Item book;
        book.title = "A book";
        book.path = "/Books/A book.epub";
        book.time_text = "2019-03-01";
        device.WriteList(ListKind::Books, std::vector<Group>{{"Fiction", std::nullopt, {book}}});
        device.WriteList(ListKind::CameraRoll,
                         std::vector<Item>{Picture("DCIM\\100APPLE\\IMG_0001.JPG", 1000),
                                           Picture("DCIM\\100APPLE\\IMG_0002.PNG", 2000),
                                           Picture("DCIM\\100APPLE\\IMG_0003.JPG", 3000)});
        device.WriteList(ListKind::Photos, std::vector<Item>{Picture("/Photos/a.jpg", kMiB),
                                                             Picture("/Photos/b.jpg", kMiB),
                                                             Picture("/Photos/c.jpg", 2 * kMiB)});
    }

    static wxTreeCtrl* Tree() { return wxGetApp().navigation_tree_ctrl_; }

    static void Choose(const std::string& label) { ASSERT_TRUE(ChooseNode(label)); }

    static std::string Hint() { return Utf8(wxGetApp().status_bar_->status_text_->GetLabelText()); }

    static std::vector<std::string> Titles(RkDataViewListCtrl* list) {
        std::vector<std::string> titles;
        for (int row = 0; row < list->GetItemCount(); ++row)
            titles.push_back(Utf8(list->GetTextValue(row, 2)));
        return titles;
    }

    // A menu command as the menu bar delivers it.
    static void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        wxGetApp().main_frame_->ProcessWindowEvent(event);
    }

    static void Button(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(wxGetApp().tool_bar_->FindWindow(id));
        wxGetApp().tool_bar_->ProcessWindowEvent(event);
    }

    static RkDataViewListCtrl* ListOf(int sub_view) {
        TrovelApp& app = wxGetApp();
        return sub_view == 0   ? app.public_list_view_
               : sub_view == 2 ? app.camera_roll_list_view_
                               : app.photo_list_view_;
    }

    static RkIconView* IconsOf(int sub_view) {
        return sub_view == 1 ? wxGetApp().camera_roll_icon_view_ : wxGetApp().photo_icon_view_;
    }

    static wxSearchCtrl* Search() {
        return wxDynamicCast(wxGetApp().tool_bar_->FindWindow(ids::kSearchCtrl), wxSearchCtrl);
    }

    // Typing sets the text, and every change of it runs the search.
    static void Type(const std::string& text) { Search()->SetValue(wxString::FromUTF8(text)); }

    static void ChooseFilter(RkDataViewListCtrl* filter, int row) {
        filter->SelectRow(row);
        wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, filter, filter->RowToItem(row));
        filter->GetEventHandler()->ProcessEvent(event);
    }

    static int Selected(RkIconView* view) { return view->GetSelectedItemCount(); }

    static int CheckedRows(RkDataViewListCtrl* list) {
        int n = 0;
        for (int row = 0; row < list->GetItemCount(); ++row) n += list->GetToggleValue(row, 0);
        return n;
    }
};

// Check boxes and icon selections reach the hint through the content view and the left pane.
TEST_F(ContentCommandsTest, HintFollowsChecksAndSelections) {
    Start();
    TrovelApp& app = wxGetApp();
    RkDataViewListCtrl* list = app.public_list_view_;
    Choose("Music (4)");
    for (int row = 0; row < 3; ++row) list->SetToggleValue(true, row, 0);
    EXPECT_EQ(Hint(), "Select 3 files, total 3.00MB");
    int count = -1;
    uint64_t size = 99;
    ToolBar::GetPublicCheckedItemCountAndSize(list, count, size);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(size, 3 * kMiB);
    for (int row = 0; row < 3; ++row) list->SetToggleValue(false, row, 0);
    EXPECT_EQ(Hint(), "");
    ToolBar::GetPublicCheckedItemCountAndSize(list, count, size);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(size, 0u);
    // A row appended as values counts with its record's size.
    auto* record = new PublicListViewData;
    record->size = 1536;
    list->AppendRow({true, wxBitmap(), wxString("t"), wxString(), wxString(), wxString(),
                     wxString(), wxString()},
                    record);
    list->SetToggleValue(true, 3, 0);
    EXPECT_EQ(Hint(), "Select 2 files, total 5.00MB");
    ToolBar::GetPublicCheckedItemCountAndSize(list, count, size);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size, 5 * kMiB + 1536);

    Choose("Books (1)");
    list->SetToggleValue(true, 0, 0);
    EXPECT_EQ(Hint(), "Select 1 file");  // a book has no size

    // Showing the thumbnails sets the hint from their selection.
    Choose("Camera Roll (3)");
    EXPECT_EQ(Hint(), "");
    app.camera_roll_icon_view_->Select(0);
    app.camera_roll_icon_view_->Select(2);
    EXPECT_EQ(Hint(), "Select 2 files, total 3.91KB");
    app.camera_roll_icon_view_->Select(0, false);
    EXPECT_EQ(Hint(), "Select 1 file, total 2.93KB");
    app.camera_roll_list_view_->SetToggleValue(true, 1, 0);
    EXPECT_EQ(Hint(), "Select 1 file, total 1.95KB");
    ToolBar::GetPictureCheckedItemCountAndSize(app.camera_roll_list_view_, count, size);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(size, 2000u);
    ToolBar::GetPictureCheckedItemCountAndSize(app.camera_roll_icon_view_, count, size);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(size, 3000u);
}

// The content list's counts take each row's size from the saved rows when the list shows
// them in their order, and from the item otherwise: the results are the same.
TEST_F(ContentCommandsTest, CountsAreTheSameWhateverTheSavedRowsHold) {
    Start();
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    PublicListViewCopy& copy = AppData::public_list_view_copy_;
    Choose("Music (4)");
    auto refill = [&](const std::vector<size_t>& rows) {
        RkDataViewListCtrl::Batch batch(list);
        list->DeleteAllItems();
        content_fill::AppendCopyRows(list, copy, rows);
    };
    auto counts = [&] {
        int count = -1;
        uint64_t size = 0;
        ToolBar::GetPublicCheckedItemCountAndSize(list, count, size);
        return std::make_pair(count, size);
    };
    using Counts = std::pair<int, uint64_t>;
    Menu(ids::kCheckAll);
    EXPECT_EQ(counts(), Counts(4, 8 * kMiB));
    list->SetToggleValue(false, 3, 0);
    EXPECT_EQ(counts(), Counts(3, 3 * kMiB));
    refill({3, 1, 2, 0});  // out of the saved order from the second row on
    Menu(ids::kCheckAll);
    EXPECT_EQ(counts(), Counts(4, 8 * kMiB));
    list->SetToggleValue(false, 0, 0);
    EXPECT_EQ(counts(), Counts(3, 3 * kMiB));
    refill({1, 3});
    Menu(ids::kCheckAll);
    EXPECT_EQ(counts(), Counts(2, 6 * kMiB));
    copy.Clear();  // rows that no saved row matches
    EXPECT_EQ(counts(), Counts(2, 6 * kMiB));
    EXPECT_EQ(Hint(), "Select 2 files, total 6.00MB");
}

// The check commands act on the first shown sub-view in the order content list, camera-roll
// list, camera-roll icons, photo list, photo icons; shown here two at a time.
TEST_F(ContentCommandsTest, CheckCommandsPickTheirTargetInOrder) {
    Start();
    TrovelApp& app = wxGetApp();
    Choose("Music (4)");
    DeviceContentView* view = app.device_content_view_;
    wxWindow* sub_views[] = {app.public_view_, app.camera_roll_icon_view_,
                             app.camera_roll_list_view_, app.photo_icon_view_,
                             app.photo_list_view_};
    // How many items of each sub-view are checked or selected.
    auto marks = [&] {
        return std::vector<int>{CheckedRows(app.public_list_view_),
                                Selected(app.camera_roll_icon_view_),
                                CheckedRows(app.camera_roll_list_view_),
                                Selected(app.photo_icon_view_), CheckedRows(app.photo_list_view_)};
    };
    struct Case {
        int first, second, target;
    };
    const Case cases[] = {{0, 2, 0}, {1, 2, 2}, {1, 4, 1}, {3, 4, 4}, {1, 3, 1}, {3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.second);
        view->RkShowView(c.first);
        view->GetSizer()->Show(sub_views[c.second]);
        ASSERT_TRUE(view->RkIsShown(c.second));
        const std::vector<int> before = marks();
        const int total = c.target == 0 ? 4 : 3;
        std::vector<int> expected = before;

        Menu(ids::kCheckAll);
        expected[c.target] = total;
        EXPECT_EQ(marks(), expected);
        if (c.target == 0 || c.target % 2 == 0) {
            ListOf(c.target)->SetToggleValue(false, 1, 0);
        } else {
            IconsOf(c.target)->Select(1, false);
        }
        Menu(ids::kInverseChecked);
        expected[c.target] = 1;
        EXPECT_EQ(marks(), expected);
        EXPECT_TRUE(c.target % 2 == 1 ? IconsOf(c.target)->IsSelected(1)
                                      : ListOf(c.target)->GetToggleValue(1, 0));
        Menu(ids::kClearChecked);
        expected[c.target] = 0;
        EXPECT_EQ(marks(), expected);
    }
}

TEST_F(ContentCommandsTest, CheckAllOnThePhotoThumbnailsSelectsThemAndCountsTheirSizes) {
    Start();
    TrovelApp& app = wxGetApp();
    Choose("Photos (3)");
    ASSERT_TRUE(app.device_content_view_->RkIsShown(ContentPhotoIconView));
    Menu(ids::kCheckAll);
    EXPECT_EQ(Selected(app.photo_icon_view_), 3);
    EXPECT_EQ(Hint(), "Select 3 files, total 4.00MB");
    EXPECT_EQ(CheckedRows(app.photo_list_view_), 0);  // the list's boxes are its own
    Menu(ids::kInverseChecked);
    EXPECT_EQ(Selected(app.photo_icon_view_), 0);
    EXPECT_EQ(Hint(), "");
}

TEST_F(ContentCommandsTest, ListViewHidesTheFilterPaneAndFilterViewBringsItBackAtFourTenths) {
    Start();
    TrovelApp& app = wxGetApp();
    Choose("Music (4)");
    wxSplitterWindow* splitter = app.public_view_;
    ASSERT_TRUE(splitter->IsSplit());
    Button(ids::kFilterViewButton);  // already shown: nothing
    EXPECT_TRUE(splitter->IsSplit());
    Button(ids::kListViewButton);
    EXPECT_FALSE(splitter->IsSplit());
    EXPECT_FALSE(app.filter_panel_->IsShown());
    EXPECT_EQ(splitter->GetWindow1(), app.public_list_view_);
    Button(ids::kListViewButton);  // already hidden: nothing
    EXPECT_FALSE(splitter->IsSplit());

    // Another category keeps the pane hidden.
    Choose("Books (1)");
    EXPECT_FALSE(splitter->IsSplit());
    Button(ids::kFilterViewButton);
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetWindow1(), app.filter_panel_);
    EXPECT_EQ(splitter->GetWindow2(), app.public_list_view_);
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    const int height = splitter->GetSize().GetHeight();
    ASSERT_GT(height, 100);
    EXPECT_EQ(splitter->GetSashPosition(), static_cast<int>(static_cast<float>(height) * 0.4f));
    EXPECT_EQ(splitter->GetSashGravity(), static_cast<double>(0.4f));
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 1);
}

// The picture views switch between thumbnails and list; the hint follows the view shown.
TEST_F(ContentCommandsTest, ViewButtonsSwitchThePictureViewsAndTheirHint) {
    Start();
    TrovelApp& app = wxGetApp();
    DeviceContentView* view = app.device_content_view_;
    Choose("Camera Roll (3)");
    app.camera_roll_list_view_->SetToggleValue(true, 1, 0);
    app.camera_roll_icon_view_->Select(0);
    app.camera_roll_icon_view_->Select(2);
    EXPECT_EQ(Hint(), "Select 2 files, total 3.91KB");

    Button(ids::kFilterViewButton);  // thumbnails already: nothing
    EXPECT_TRUE(view->RkIsShown(ContentCameraRollIconView));
    Button(ids::kListViewButton);
    EXPECT_TRUE(view->RkIsShown(ContentCameraRollListView));
    EXPECT_FALSE(view->RkIsShown(ContentCameraRollIconView));
    EXPECT_TRUE(app.right_pane_->RkIsShown(RightPaneCameraRollListView));
    EXPECT_EQ(Hint(), "Select 1 file, total 1.95KB");
    Button(ids::kListViewButton);  // list already: nothing
    EXPECT_TRUE(view->RkIsShown(ContentCameraRollListView));
    Button(ids::kFilterViewButton);
    EXPECT_TRUE(view->RkIsShown(ContentCameraRollIconView));
    EXPECT_EQ(Hint(), "Select 2 files, total 3.91KB");

    Choose("Photos (3)");
    app.photo_list_view_->SetToggleValue(true, 2, 0);
    Button(ids::kListViewButton);
    EXPECT_TRUE(view->RkIsShown(ContentPhotoListView));
    EXPECT_EQ(Hint(), "Select 1 file, total 2.00MB");
    Button(ids::kFilterViewButton);
    EXPECT_TRUE(view->RkIsShown(ContentPhotoIconView));
    EXPECT_EQ(Hint(), "");
}

TEST_F(ContentCommandsTest, SearchFindsTitlesGenresArtistsAndAlbumsInAnyCase) {
    Start();
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    Choose("Music (4)");
    struct Case {
        std::string text;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"ROCK", {"Tom & Jerry", "Café Olé"}},  // genres "Rock" and "Progressive Rock"
        {"gres", {"Café Olé"}},                 // the middle of a genre
        {"ann", {"Tom & Jerry"}},               // artist
        {"FIRST", {"Tom & Jerry", "Third"}},    // album
        {"élodie", {"Third"}},                  // "é" finds "É"
        {"CAFÉ", {"Café Olé"}},
        {"0:4:5", {"0:4:5"}},  // every row's time reads 0:4:5; only the title counts
        {"MB", {}},            // nor does the size
        {"", {"Tom & Jerry", "Café Olé", "Third", "0:4:5"}},
    };
    // The process locale does not count: not even C, where the toolkit's lower-casing
    // leaves "É" as it is.
    for (const char* locale : {"C", ""}) {
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        for (const Case& c : cases) {
            Type(c.text);
            EXPECT_EQ(Titles(list), c.titles) << c.text << " in locale \"" << locale << "\"";
        }
        std::setlocale(LC_ALL, saved.c_str());
    }
    // The rows found carry their records.
    Type("olé");
    ASSERT_EQ(list->GetItemCount(), 1);
    auto* record = dynamic_cast<PublicListViewData*>(list->GetRowData(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->catalog_type, 1);
    EXPECT_EQ(record->size, kMiB);
    EXPECT_EQ(Utf8(record->path), "/iTunes_Control/Music/Café Olé.m4a");
    EXPECT_EQ(Utf8(list->GetTextValue(0, 3)), "0:4:5");
    EXPECT_EQ(Utf8(list->GetTextValue(0, 4)), "1.00MB");

    // The cancel button shows every saved row again.
    wxCommandEvent cancel(wxEVT_SEARCHCTRL_CANCEL_BTN, ids::kSearchCtrl);
    cancel.SetEventObject(Search());
    Search()->ProcessWindowEvent(cancel);
    EXPECT_EQ(Utf8(Search()->GetValue()), "");
    EXPECT_EQ(list->GetItemCount(), 4);
}

// Search and filter each refill from every saved row: the last one wins. Each refill
// sets the hint anew from the rows it shows.
TEST_F(ContentCommandsTest, SearchAndFilterDoNotCombineAndEachRefillSetsTheHint) {
    Start();
    TrovelApp& app = wxGetApp();
    RkDataViewListCtrl* list = app.public_list_view_;
    Choose("Music (4)");
    Menu(ids::kCheckAll);
    EXPECT_EQ(Hint(), "Select 4 files, total 8.00MB");

    Type("first");
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Tom & Jerry", "Third"}));
    EXPECT_EQ(CheckedRows(list), 0);  // the saved rows are unchecked
    EXPECT_EQ(Hint(), "");
    list->SetToggleValue(true, 1, 0);
    EXPECT_EQ(Hint(), "Select 1 file, total 1.00MB");

    ChooseFilter(app.genres_filter_list_view_, 4);  // "Jazz", whatever the search says
    ASSERT_EQ(Utf8(app.genres_filter_list_view_->GetTextValue(4, 0)), "Jazz");
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"0:4:5"}));
    EXPECT_EQ(Hint(), "");
    list->SetToggleValue(true, 0, 0);
    EXPECT_EQ(Hint(), "Select 1 file, total 5.00MB");

    Type("firs");  // whatever the filter says
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Tom & Jerry", "Third"}));
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(app.genres_filter_list_view_->GetSelectedRow(), 4);  // left alone

    // A new category refills without looking at the search text, which stays.
    Choose("Books (1)");
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"A book"}));
    EXPECT_EQ(Utf8(Search()->GetValue()), "firs");
}

TEST_F(ContentCommandsTest, SearchLeavesThePictureViewsAlone) {
    Start();
    TrovelApp& app = wxGetApp();
    Choose("Music (4)");
    Choose("Camera Roll (3)");
    app.camera_roll_icon_view_->Select(1);
    Type("rock");
    EXPECT_EQ(app.public_list_view_->GetItemCount(), 4);
    EXPECT_EQ(app.camera_roll_list_view_->GetItemCount(), 3);
    EXPECT_EQ(app.camera_roll_icon_view_->GetItemCount(), 3);
    EXPECT_EQ(Hint(), "Select 1 file, total 1.95KB");
    Button(ids::kListViewButton);
    Type("roc");
    EXPECT_EQ(app.camera_roll_list_view_->GetItemCount(), 3);
    EXPECT_EQ(app.public_list_view_->GetItemCount(), 4);
}

// Real keys typed into the search control refill the list at every keystroke.
TEST_F(ContentCommandsTest, RealInputTypingIntoTheSearchControlRefillsTheList) {
    Start();
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    Choose("Music (4)");
    Pump(std::chrono::milliseconds(300));
    wxSearchCtrl* search = Search();
    wxUIActionSimulator input;
    const wxRect rect = search->GetScreenRect();
    input.MouseMove(rect.GetPosition() + wxSize(rect.width / 3, rect.height / 2));
    Pump(std::chrono::milliseconds(200));
    input.MouseClick();
    Pump(std::chrono::milliseconds(300));
    input.Text("rock");
    EXPECT_TRUE(
        WaitFor([&] { return Utf8(search->GetValue()) == "rock"; }, std::chrono::seconds(5)));
    EXPECT_TRUE(WaitFor([&] { return list->GetItemCount() == 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Tom & Jerry", "Café Olé"}));
    input.Char('P', wxMOD_SHIFT);  // "rockP": no row
    EXPECT_TRUE(WaitFor([&] { return list->GetItemCount() == 0; }, std::chrono::seconds(5)));
    input.Char(WXK_BACK);
    EXPECT_TRUE(WaitFor([&] { return list->GetItemCount() == 2; }, std::chrono::seconds(5)));
}

// Outside the content view every command does nothing, and nothing fails: without a
// device (the getting-started view) and while a device's information is shown.
TEST_F(ContentCommandsTest, CommandsDoNothingOutsideTheContentView) {
    auto all_commands = [] {
        for (int id : {ids::kCheckAll, ids::kInverseChecked, ids::kClearChecked}) Menu(id);
        Button(ids::kListViewButton);
        Button(ids::kFilterViewButton);
        wxSearchCtrl* search =
            wxDynamicCast(wxGetApp().tool_bar_->FindWindow(ids::kSearchCtrl), wxSearchCtrl);
        search->SetValue("o");
        search->SetValue("");
    };
    TrovelApp& app = wxGetApp();
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    ASSERT_TRUE(app.right_pane_->RkIsShown(RightPaneNoDeviceView));
    all_commands();
    EXPECT_TRUE(app.right_pane_->RkIsShown(RightPaneNoDeviceView));
    EXPECT_TRUE(app.public_view_->IsSplit());

    WriteDevice();  // plugged in
    ASSERT_TRUE(DetectAndWait());
    Choose("Music (4)");
    Choose("Device");
    ASSERT_TRUE(app.right_pane_->RkIsShown(RightPaneDeviceInfoView));
    all_commands();
    EXPECT_TRUE(app.right_pane_->RkIsShown(RightPaneDeviceInfoView));
    EXPECT_EQ(CheckedRows(app.public_list_view_), 0);
    EXPECT_EQ(app.public_list_view_->GetItemCount(), 4);
    EXPECT_TRUE(app.public_view_->IsSplit());
    EXPECT_EQ(Selected(app.camera_roll_icon_view_), 0);
    EXPECT_EQ(Hint(), "");
}

}  // namespace
