// The content view: its sub-views, their registry entries and the check rules.
#include <memory>
#include <vector>

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"

#include "app/trovel_app.h"
#include "data/ids.h"
#include "data/list_columns.h"
#include "gui_kit.h"
#include "gui_test.h"
#include "sim_device_builder.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/client/content_list_fill.h"
#include "window/client/device_content_view.h"
#include "window/tool/tool_bar.h"

using trovel::test::ClickHeader;
using trovel::test::GuiTest;
using trovel::test::ScopedRegistryEntry;
using trovel::test::SelectRows;

namespace {

// Counts the status-hint requests instead of computing hints.
class CountingToolBar : public ToolBar {
public:
    // The ids, position and height of 42 match those given to the real tool bar in the check-menu
    // test, so only the three overridden hint methods differ.
    explicit CountingToolBar(wxWindow* parent)
        : ToolBar(nullptr, parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 42)) {}

    void RkSetStatusHintWhenPublicCheck(RkDataViewListCtrl* list) override {
        ++public_hints;
        last_list = list;
    }
    void RkSetStatusHintWhenPictureCheck(RkDataViewListCtrl* list) override {
        ++picture_hints;
        last_list = list;
    }
    // Besides counting, this keeps the number of items selected at the moment of the request.
    // Tests compare it with the final selection to tell a request made after a batch was finished
    // from one made halfway through it.
    void RkSetStatusHintWhenPictureCheck(RkIconView* view) override {
        ++icon_hints;
        last_icon_view = view;
        selected_at_hint = view->GetSelectedItemCount();
    }

    int public_hints = 0;
    int picture_hints = 0;
    int icon_hints = 0;
    RkDataViewListCtrl* last_list = nullptr;
    RkIconView* last_icon_view = nullptr;
    // Starts at -1 because 0 is a valid count: a view with nothing selected may ask for a hint
    // too.
    int selected_at_hint = -1;
};

// A counting tool bar in the registry for one test.
class RegisteredToolBar {
public:
    // The bar becomes a child of the given parent, and this class does not delete it. Create the
    // object before the first change that should be counted, since the counters start at 0 and see
    // only what happens while the bar is registered.
    explicit RegisteredToolBar(wxWindow* parent)
        : tool_bar_(new CountingToolBar(parent)), entry_(&TrovelApp::tool_bar_, tool_bar_) {}
    CountingToolBar* operator->() const { return tool_bar_; }

private:
    // Must stay declared before entry_. Members are initialised in declaration order, and entry_
    // is built from this pointer.
    CountingToolBar* tool_bar_;
    trovel::test::ScopedRegistryEntry<ToolBar> entry_;
};

// Each test gets a fresh content view inside the test frame and reaches its controls through the
// application's registry fields, not through the view itself. Rows are added straight to the
// lists, so no device is needed.
class ContentViewTest : public GuiTest {
protected:
    // The base set-up runs first because the code after it relies on Parent(). The view gets
    // proportion 1 and wxEXPAND, so it follows the frame when a test resizes it, and Layout()
    // gives it a real size before the first measurement.
    void SetUp() override {
        GuiTest::SetUp();
        view_ = new DeviceContentView(nullptr, Parent());
        Parent()->SetSizer(new wxBoxSizer(wxVERTICAL));
        Parent()->GetSizer()->Add(view_, 1, wxEXPAND);
        Parent()->Show();
        Parent()->Layout();
    }

    // Adds n unchecked rows titled t0, t1 and so on, with the box in the first cell and the title
    // in the third. It appends, so rows already in the list stay, and the numbering starts again
    // at t0.
    static void AppendPublicRows(RkDataViewListCtrl* list, int n) {
        for (int i = 0; i < n; ++i)
            list->AppendRow({false, wxBitmap(), wxString::Format("t%d", i), wxString(), wxString(),
                             wxString(), wxString(), wxString()});
    }

    // Each toggle value adds 1 when true and 0 when false. The count covers the boxes only and
    // ignores which rows are selected.
    static int CheckedRows(RkDataViewListCtrl* list) {
        int n = 0;
        for (int row = 0; row < list->GetItemCount(); ++row)
            n += list->GetToggleValue(row, kCheckColumn);
        return n;
    }

    DeviceContentView* view_ = nullptr;
};

TEST_F(ContentViewTest, RegistersEveryControlWithItsId) {
    TrovelApp& app = wxGetApp();
    EXPECT_EQ(app.public_view_->GetParent(), view_);
    // Asserted rather than expected, because the following lines dereference the pointer.
    ASSERT_NE(app.public_list_view_, nullptr);
    EXPECT_EQ(app.public_list_view_->GetId(), ids::kPublicList);
    EXPECT_EQ(app.public_list_view_->GetColumnCount(), 8u);
    EXPECT_EQ(app.genres_filter_list_view_->GetId(), ids::kGenresFilterList);
    EXPECT_EQ(app.artists_filter_list_view_->GetId(), ids::kArtistsFilterList);
    EXPECT_EQ(app.albums_filter_list_view_->GetId(), ids::kAlbumsFilterList);
    EXPECT_EQ(app.albums_filter_list_view_->GetColumn(kFilterValueColumn)->GetTitle(), "Albums");
    EXPECT_EQ(app.camera_roll_icon_view_->GetId(), ids::kCameraRollIconView);
    EXPECT_EQ(app.camera_roll_list_view_->GetColumnCount(), 5u);
    EXPECT_EQ(app.photo_icon_view_->GetId(), ids::kPhotoIconView);
    EXPECT_EQ(app.photo_list_view_->GetId(), ids::kPhotoList);
    EXPECT_TRUE(app.public_view_->IsSplit());
    EXPECT_NE(app.photo_icon_view_->GetImageList(wxIMAGE_LIST_NORMAL), nullptr);
}

TEST_F(ContentViewTest, ShowsOneSubViewAtATime) {
    // A new view shows none of its five sub-views until RkShowView is called.
    for (int view = 0; view < 5; ++view) EXPECT_FALSE(view_->RkIsShown(view));
    for (int view = 0; view < 5; ++view) {
        view_->RkShowView(view);
        for (int other = 0; other < 5; ++other) EXPECT_EQ(view_->RkIsShown(other), other == view);
    }
    // An index outside 0 to 4 hides the current sub-view instead of being ignored: view 4 is on
    // show after the loop, and none is afterwards. RkIsShown must also answer false for -1 and 5.
    view_->RkShowView(5);
    view_->RkShowView(-1);
    for (int view = -1; view < 6; ++view) EXPECT_FALSE(view_->RkIsShown(view));
}

TEST_F(ContentViewTest, ShowingThePublicViewPutsTheSashAtFourTenths) {
    // The size is set and laid out before the view is shown, because the expected sash position is
    // worked out from the splitter's height.
    Parent()->SetClientSize(800, 613);
    Parent()->Layout();
    view_->RkShowView(ContentPublicView);
    wxSplitterWindow* splitter = wxGetApp().public_view_;
    const int height = splitter->GetSize().GetHeight();
    ASSERT_GT(height, 100);
    // The expectation truncates in float arithmetic, so the result is not rounded: a height of 613
    // gives 245.2 and so 245, and a height of 617 gives 246.8 and so 246.
    EXPECT_EQ(splitter->GetSashPosition(), static_cast<int>(static_cast<float>(height) * 0.4f));
}

// The widths as given stay as minimums, and a Time or Size column is never narrower than
// its typical widest text needs in the list's own font, as the toolkit itself measures it.
TEST_F(ContentViewTest, ColumnsFitTheirWidestTextsInTheCurrentFont) {
    // How wide the toolkit makes a column of its own accord to show `text` whole.
    auto needed = [this](const char* text) {
        // A throwaway list with one autosized column and one row measures the text. Its width
        // depends on the font and platform, so it cannot be written down as a constant.
        auto* probe = new RkDataViewListCtrl(Parent(), wxID_ANY, wxPoint(0, 0), wxSize(600, 100));
        probe->AppendTextColumn("", wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_AUTOSIZE);
        probe->AppendTextColumn("");  // the last column takes what is left over
        probe->AppendRow({wxString(text), wxString()});
        // The width is 0 until the list has been laid out, so wait for a first value and then let
        // events run a little longer, in case the column is still being adjusted.
        trovel::test::WaitFor([probe] { return probe->GetColumn(0)->GetWidth() > 0; });
        trovel::test::Pump(std::chrono::milliseconds(100));
        const int width = probe->GetColumn(0)->GetWidth();
        // Removes the probe from the frame, so that measurements do not pile up as extra children
        // beside the view.
        probe->Destroy();
        return width;
    };
    TrovelApp& app = wxGetApp();
    struct Case {
        int sub_view;
        RkDataViewListCtrl* list;
        int column;
        int given;
        const char* widest;  // null: the column keeps its given width
    };
    // The Time column of the public list appears twice, once with a duration and once with a date,
    // because it has to hold both. Whichever text is wider in the current font sets the real lower
    // limit.
    const Case cases[] = {
        {ContentPublicView, app.public_list_view_, kContentTime, 60, "100:59:59"},
        {ContentPublicView, app.public_list_view_, kContentTime, 60, "2013-05-02 18:20:00"},
        {ContentPublicView, app.public_list_view_, kContentSize, 55, "999.99MB"},
        {ContentPublicView, app.public_list_view_, kContentTitle, 150, nullptr},
        {ContentPublicView, app.public_list_view_, kContentGenre, 80, nullptr},
        {ContentCameraRollListView, app.camera_roll_list_view_, kPictureTime, 150,
         "2013-05-02 18:20:00"},
        {ContentCameraRollListView, app.camera_roll_list_view_, kPictureSize, 80, "999.99MB"},
        {ContentPhotoListView, app.photo_list_view_, kPictureSize, 80, "999.99MB"},
        {ContentPhotoListView, app.photo_list_view_, kPictureTitle, 80, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list->GetId() << " column " << c.column << " "
                                        << (c.widest ? c.widest : "-"));
        // The toolkit reports a column's width once it is on screen.
        view_->RkShowView(c.sub_view);
        wxDataViewColumn* column = c.list->GetColumn(c.column);
        ASSERT_TRUE(trovel::test::WaitFor([column] { return column->GetWidth() > 0; }));
        const int width = column->GetWidth();
        // Columns without a widest text must keep exactly the given width. The others have two
        // lower limits, the given width and the measured need, and may be wider than both, so no
        // exact value is expected there.
        if (c.widest == nullptr) {
            EXPECT_EQ(width, c.given);
            continue;
        }
        EXPECT_GE(width, c.given);
        EXPECT_GE(width, needed(c.widest));
    }
}

TEST_F(ContentViewTest, HeaderClickOnTheCheckColumnAlternates) {
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    AppendPublicRows(list, 4);
    ClickHeader(list, 2);  // any other column changes nothing
    EXPECT_EQ(CheckedRows(list), 0);
    // The first click checks all four rows and the second clears them, so the outcome follows from
    // the number of clicks on this header.
    ClickHeader(list, 0);
    EXPECT_EQ(CheckedRows(list), 4);
    ClickHeader(list, 0);
    EXPECT_EQ(CheckedRows(list), 0);
}

TEST_F(ContentViewTest, PictureListsShareTheirHeaderFlag) {
    RkDataViewListCtrl* camera = wxGetApp().camera_roll_list_view_;
    RkDataViewListCtrl* photo = wxGetApp().photo_list_view_;
    for (RkDataViewListCtrl* list : {camera, photo})
        for (int i = 0; i < 3; ++i) list->AppendRow({false, wxBitmap(), wxString("p")});
    // One photo row is checked beforehand so that the later clearing has something to remove.
    // Without it, a count of 0 would also hold if the click on the photo header did nothing.
    photo->SetToggleValue(true, 0, kCheckColumn);
    ClickHeader(camera, 0);
    EXPECT_EQ(CheckedRows(camera), 3);
    // This is the first click on the photo list's own header, yet it clears. The click on the
    // camera list has already used up the checking turn of the flag they share.
    ClickHeader(photo, 0);  // continues the alternation: clears
    EXPECT_EQ(CheckedRows(photo), 0);
}

TEST_F(ContentViewTest, CheckAllAndInverse) {
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    AppendPublicRows(list, 3);
    list->SetToggleValue(true, 1, kCheckColumn);
    // With only row 1 checked, the inversion gives checked, clear, checked. Looking at single rows
    // tells this apart from clearing or checking everything.
    view_->RkInverseChecked(list, 0);
    EXPECT_FALSE(list->GetToggleValue(1, kCheckColumn));
    EXPECT_TRUE(list->GetToggleValue(0, kCheckColumn));
    // The last argument is the state every row ends in, whatever it was before: rows 0 and 2 are
    // checked here and row 1 is not, and all three end up clear.
    view_->RkCheckAll(list, 0, false);
    EXPECT_EQ(CheckedRows(list), 0);
    view_->RkCheckAll(list, 0, true);
    EXPECT_EQ(CheckedRows(list), 3);
}

// A change of many boxes at once asks for the hint once, not once per row (the hint walks
// every row); a single box still asks for it.
TEST_F(ContentViewTest, BulkCheckChangesAskForTheHintOnce) {
    // Registered before any box changes, so that the running totals below start from 0. Each later
    // expectation builds on the one before, so a step added in between shifts the numbers that
    // follow.
    RegisteredToolBar tool_bar(Parent());
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    view_->RkCheckAll(list, 0, true);  // an empty list changes nothing
    EXPECT_EQ(tool_bar->public_hints, 0);
    AppendPublicRows(list, 500);

    view_->RkCheckAll(list, 0, true);
    EXPECT_EQ(CheckedRows(list), 500);
    EXPECT_EQ(tool_bar->public_hints, 1);
    EXPECT_EQ(tool_bar->last_list, list);
    view_->RkInverseChecked(list, 0);
    EXPECT_EQ(CheckedRows(list), 0);
    EXPECT_EQ(tool_bar->public_hints, 2);
    ClickHeader(list, 0);
    EXPECT_EQ(CheckedRows(list), 500);
    EXPECT_EQ(tool_bar->public_hints, 3);
    ClickHeader(list, 2);
    EXPECT_EQ(tool_bar->public_hints, 3);
    list->SetToggleValue(false, 7, kCheckColumn);
    EXPECT_EQ(tool_bar->public_hints, 4);

    RkDataViewListCtrl* photo = wxGetApp().photo_list_view_;
    for (int i = 0; i < 300; ++i) photo->AppendRow({false, wxBitmap(), wxString("p")});
    // The first click here checks all rows although the public list's header has already been
    // clicked once, so the public list does not share its flag with the picture lists.
    ClickHeader(photo, 0);
    EXPECT_EQ(CheckedRows(photo), 300);
    EXPECT_EQ(tool_bar->picture_hints, 1);
    EXPECT_EQ(tool_bar->last_list, photo);
    view_->RkInverseChecked(photo, 0);
    EXPECT_EQ(tool_bar->picture_hints, 2);
    // Picture lists report through their own method, so the public total stays at 4 while the
    // picture total rises.
    EXPECT_EQ(tool_bar->public_hints, 4);

    // Selecting or inverting every thumbnail asks once as well.
    RkIconView* icons = wxGetApp().photo_icon_view_;
    for (int i = 0; i < 200; ++i) icons->InsertItem(i, -1);
    view_->RkSelectAll(icons, true);
    EXPECT_EQ(icons->GetSelectedItemCount(), 200);
    EXPECT_EQ(tool_bar->icon_hints, 1);
    icons->Select(3, false);
    EXPECT_EQ(tool_bar->icon_hints, 2);
    // Item 3 was just deselected, which leaves 199 of 200 selected. Inverting therefore leaves
    // item 3 as the only one selected, and still costs a single hint.
    view_->RkInverseSelected(icons);
    EXPECT_EQ(icons->GetSelectedItemCount(), 1);
    EXPECT_TRUE(icons->IsSelected(3));
    EXPECT_EQ(tool_bar->icon_hints, 3);
    view_->RkSelectAll(icons, false);
    EXPECT_EQ(icons->GetSelectedItemCount(), 0);
    EXPECT_EQ(tool_bar->icon_hints, 4);

    // Selecting many rows checks them with one hint as well.
    Parent()->Move(1200, 900);
    list->SelectAll();
    // The event carries an empty item, so the rows to check can only come from the list's current
    // selection. Row 7 was the one box cleared above, so this step takes the count from 499 back
    // to 500.
    wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, list, wxDataViewItem());
    list->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(CheckedRows(list), 500);
    EXPECT_EQ(tool_bar->public_hints, 5);
}

TEST_F(ContentViewTest, SelectingRowsChecksThemAndNeverClears) {
    // Keep the rows away from the pointer, so that no selection counts as a click on a box.
    Parent()->Move(1200, 900);
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    AppendPublicRows(list, 5);
    SelectRows(list, {1});
    EXPECT_TRUE(list->GetToggleValue(1, kCheckColumn));
    EXPECT_EQ(CheckedRows(list), 1);
    SelectRows(list, {1});  // a second click outside the box leaves it checked
    EXPECT_TRUE(list->GetToggleValue(1, kCheckColumn));
    // Row 1 is no longer selected but keeps its check, so the total is 1 + 3 = 4.
    SelectRows(list, {2, 3, 4});
    EXPECT_EQ(CheckedRows(list), 4);
    SelectRows(list, {3});  // narrowing the selection clears nothing
    SelectRows(list, {});
    EXPECT_EQ(CheckedRows(list), 4);

    // While the left pane refills, selection changes check nothing.
    view_->UnBindFilterSelectionChangedEvent();
    // Row 0 has not been selected so far in this test. Starting from a clear box, a check after
    // the selection could only come from the handler that is meant to be unbound.
    list->SetToggleValue(false, 0, kCheckColumn);
    SelectRows(list, {0});
    EXPECT_FALSE(list->GetToggleValue(0, kCheckColumn));
    // Binds again to pair with the call above. Without it, selecting rows would go on having no
    // effect on the boxes.
    view_->BindFilterSelectionChangedEvent();
}

// Real clicks: a click on a row's check box toggles it once, a click elsewhere on the row
// checks it, and a second click elsewhere leaves it checked.
TEST_F(ContentViewTest, RealInputClicksOnRowsAndCheckBoxes) {
    Parent()->Move(0, 0);
    view_->RkShowView(ContentPublicView);
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    AppendPublicRows(list, 4);
    // Lets the list lay out its new rows, since the click position is taken from their rectangles
    // on screen.
    trovel::test::Pump(std::chrono::milliseconds(300));
    auto click = [&](int row, int column) {
        const wxRect rect = list->GetItemRect(list->RowToItem(row), list->GetColumn(column));
        // Inside the lambda a failed assertion leaves only the lambda. The test goes on without
        // that click, and the checks after it then report the missing change.
        ASSERT_FALSE(rect.IsEmpty());
        wxUIActionSimulator mouse;
        // Item rectangles are relative to the list's inner main window, so the conversion to
        // screen coordinates goes through that window and not through the list control.
        mouse.MouseMove(list->GetMainWindow()->ClientToScreen(
            rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2)));
        mouse.MouseClick();
        trovel::test::Pump(std::chrono::milliseconds(300));
    };
    // This click both selects the row and hits its box. Selecting alone would check the row and
    // the box would toggle it, so the two must not add up to checked and then cleared again.
    click(1, 0);
    EXPECT_TRUE(list->GetToggleValue(1, kCheckColumn));
    EXPECT_EQ(CheckedRows(list), 1);
    click(1, 0);  // a second click on the box clears it
    EXPECT_FALSE(list->GetToggleValue(1, kCheckColumn));
    click(2, 2);
    EXPECT_TRUE(list->GetToggleValue(2, kCheckColumn));
    click(3, 2);
    click(3, 2);
    EXPECT_TRUE(list->GetToggleValue(3, kCheckColumn));
    // Rows 2 and 3 remain. Row 1 was cleared by its second click on the box.
    EXPECT_EQ(CheckedRows(list), 2);
}

// Real right-button presses on the lists: each opens the check menu once, on a row, on a
// header and on an empty list alike (the toolkit's tree view consumes the plain press). A
// press on a row that is not selected changes neither the selection nor any check box.
TEST_F(ContentViewTest, RealInputRightPressOpensTheCheckMenu) {
    Parent()->Move(0, 0);
    std::vector<std::vector<wxString>> opened;
    auto record = [&](wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() == nullptr) return;
        std::vector<wxString> labels;
        for (wxMenuItem* item : event.GetMenu()->GetMenuItems())
            labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
        opened.push_back(labels);
        // Close it as a user would; the pop-up call returns once it is closed.
        view_->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    };
    const std::vector<wxString> expected = {"Export Checked", "-", "Check All", "Inverse Checked",
                                            "Clear Checked"};
    // Forgets earlier menus first, so the size of opened counts this press alone. The button is
    // held down while waiting, which shows that the press itself opens the menu, and it is
    // released only after Escape has had time to close it.
    auto right_press = [&](RkDataViewListCtrl* list, const wxPoint& client) {
        opened.clear();
        wxUIActionSimulator mouse;
        mouse.MouseMove(list->GetMainWindow()->ClientToScreen(client));
        trovel::test::Pump(std::chrono::milliseconds(100));
        mouse.MouseDown(wxMOUSE_BTN_RIGHT);
        trovel::test::WaitFor([&] { return !opened.empty(); }, std::chrono::seconds(3));
        trovel::test::Pump(std::chrono::milliseconds(300));
        mouse.MouseUp(wxMOUSE_BTN_RIGHT);
        trovel::test::Pump(std::chrono::milliseconds(300));
    };
    auto on_row = [](RkDataViewListCtrl* list, int row) {
        const wxRect rect = list->GetItemRect(list->RowToItem(row), list->GetColumn(kContentTitle));
        return rect.GetPosition() + wxSize(5, rect.height / 2);
    };
    auto on_header = [](RkDataViewListCtrl* list) {  // the header lies above the first row
        const wxRect rect = list->GetItemRect(list->RowToItem(0), list->GetColumn(kContentTitle));
        // Half the first row's top edge falls in the middle of the header: a first row starting at
        // y = 24 gives y = 12. The list must have at least one row for this.
        return wxPoint(rect.x + 5, rect.y / 2);
    };

    struct Case {
        int sub_view;
        RkDataViewListCtrl* list;
    };
    const Case cases[] = {{ContentPublicView, wxGetApp().public_list_view_},
                          {ContentCameraRollListView, wxGetApp().camera_roll_list_view_}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->GetId());
        view_->RkShowView(c.sub_view);
        c.list->Bind(wxEVT_MENU_OPEN, record);
        AppendPublicRows(c.list, 4);
        trovel::test::Pump(std::chrono::milliseconds(300));
        wxUIActionSimulator mouse;
        mouse.MouseMove(c.list->GetMainWindow()->ClientToScreen(on_row(c.list, 0)));
        trovel::test::Pump(std::chrono::milliseconds(100));
        mouse.MouseClick();  // selects and so checks row 0
        trovel::test::Pump(std::chrono::milliseconds(300));
        ASSERT_TRUE(c.list->GetToggleValue(0, 0));
        // Row 0 is selected and checked, and row 2 is neither. Had the press selected row 2, the
        // selection rule would have checked it as well, and the count of 1 below would fail.
        right_press(c.list, on_row(c.list, 2));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], expected);
        EXPECT_EQ(CheckedRows(c.list), 1);
        EXPECT_TRUE(c.list->GetToggleValue(0, 0));
        EXPECT_EQ(c.list->GetSelectedItemsCount(), 1);
        EXPECT_TRUE(c.list->IsRowSelected(0));
        right_press(c.list, on_header(c.list));
        ASSERT_EQ(opened.size(), 1u);

        // Comes after the header press, because on_header takes its position from row 0.
        c.list->DeleteAllItems();
        trovel::test::Pump(std::chrono::milliseconds(300));
        const wxSize size = c.list->GetClientSize();
        // With more than 100 pixels of height, the point halfway down lies over 50 pixels from the
        // top, well clear of the header and in the empty area.
        ASSERT_GT(size.y, 100);
        right_press(c.list, wxPoint(size.x / 2, size.y / 2));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], expected);
    }
}

// In the thumbnail views a right press on a thumbnail opens the check menu; one beside
// the thumbnails opens none.
TEST_F(ContentViewTest, RealInputRightPressOnAThumbnailOpensTheCheckMenu) {
    Parent()->Move(0, 0);
    RkIconView* icons = wxGetApp().photo_icon_view_;
    view_->RkShowView(ContentPhotoIconView);
    simdev::Item picture;
    picture.path = "/Photos/a.jpg";
    const simdev::PlistPtr list = simdev::BuildCategory({picture, picture, picture});
    content_fill::FillIconView(icons, list.get(), wxNullBitmap);
    std::vector<size_t> opened;
    icons->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() == nullptr) return;
        opened.push_back(event.GetMenu()->GetMenuItemCount());
        view_->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    trovel::test::Pump(std::chrono::milliseconds(300));
    auto right_press = [&](const wxPoint& client) {
        opened.clear();
        wxUIActionSimulator mouse;
        mouse.MouseMove(icons->ClientToScreen(client));
        trovel::test::Pump(std::chrono::milliseconds(100));
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        // Returns as soon as a menu opens. When none is expected, the full two seconds pass before
        // the test can conclude that nothing came.
        trovel::test::WaitFor([&] { return !opened.empty(); }, std::chrono::seconds(2));
        trovel::test::Pump(std::chrono::milliseconds(300));
    };
    wxRect rect;
    ASSERT_TRUE(icons->GetItemRect(1, rect, wxLIST_RECT_ICON));
    // The icons are 100 by 100 pixels, so an offset of 50 by 50 hits the middle of the second
    // thumbnail.
    right_press(rect.GetPosition() + wxPoint(50, 50));
    EXPECT_EQ(opened, std::vector<size_t>{5});  // three commands, a separator and the export
    EXPECT_EQ(icons->GetSelectedItemCount(), 0);
    // Five pixels in from the lower right corner, which three thumbnails laid out from the start
    // of the view do not reach.
    right_press(wxPoint(icons->GetClientSize().x - 5, icons->GetClientSize().y - 5));
    EXPECT_TRUE(opened.empty());
}

// The selection stands for the check boxes: every change of it asks for a hint from its
// view at once, and a batch of changes (a click that clears a large selection) for one.
TEST_F(ContentViewTest, IconSelectionChangesAskForAHintOncePerBatch) {
    RegisteredToolBar tool_bar(Parent());
    RkIconView* icons = wxGetApp().camera_roll_icon_view_;
    view_->RkShowView(ContentCameraRollIconView);
    simdev::Item picture;
    picture.path = "DCIM/IMG_0001.JPG";
    const simdev::PlistPtr list = simdev::BuildCategory(std::vector<simdev::Item>(500, picture));
    content_fill::FillIconView(icons, list.get(), wxNullBitmap);
    // Lets any work left over from filling the view finish before counting starts.
    trovel::test::Pump(std::chrono::milliseconds(100));

    // No events are pumped before the next check, so the hint for a single change has to be
    // requested within the call itself.
    icons->Select(3);
    EXPECT_EQ(tool_bar->icon_hints, 1);
    EXPECT_EQ(tool_bar->last_icon_view, icons);
    {
        // The inner scope ends the batch before the events are pumped. The 500 Select calls then
        // add one hint, and the recorded count of 500 shows that it was requested only after the
        // last of them.
        RkIconView::Batch batch(icons);
        for (int i = 0; i < 500; ++i) icons->Select(i);
    }
    trovel::test::Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(tool_bar->icon_hints, 2);
    EXPECT_EQ(tool_bar->selected_at_hint, 500);

    // A plain click on one icon deselects the 499 others.
    wxRect rect;
    ASSERT_TRUE(icons->GetItemRect(9, rect, wxLIST_RECT_ICON));
    // Sent straight to the view's handler with a position inside item 9, so the result does not
    // depend on where the real pointer is.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(icons);
    click.SetPosition(rect.GetPosition() + wxPoint(50, 50));
    icons->GetEventHandler()->ProcessEvent(click);
    trovel::test::Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(tool_bar->icon_hints, 3);
    EXPECT_EQ(tool_bar->selected_at_hint, 1);
}

// Real clicks on the check column's header check every row, then clear every row.
TEST_F(ContentViewTest, RealInputHeaderClickChecksEveryRowThenClears) {
    Parent()->Move(0, 0);
    view_->RkShowView(ContentPublicView);
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    AppendPublicRows(list, 6);
    trovel::test::Pump(std::chrono::milliseconds(300));
    const wxRect first = list->GetItemRect(list->RowToItem(0), list->GetColumn(kCheckColumn));
    ASSERT_FALSE(first.IsEmpty());
    // The header is clicked at half this height, so a value near 0 would mean there is no header
    // to hit.
    ASSERT_GT(first.y, 10);  // the header lies above the first row
    auto click_header = [&] {
        wxUIActionSimulator mouse;
        mouse.MouseMove(
            list->GetMainWindow()->ClientToScreen(wxPoint(first.x + first.width / 2, first.y / 2)));
        trovel::test::Pump(std::chrono::milliseconds(100));
        mouse.MouseClick();
        trovel::test::Pump(std::chrono::milliseconds(300));
    };
    click_header();
    EXPECT_EQ(CheckedRows(list), 6);
    click_header();
    EXPECT_EQ(CheckedRows(list), 0);
}

TEST_F(ContentViewTest, CheckMenuOffersExportAndCheckCommandsOfTheToolBar) {
    auto* tool_bar = new ToolBar(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    // The entry must exist before the menu is created, because the Unbind checks below expect the
    // commands to be bound to this very tool bar.
    ScopedRegistryEntry<ToolBar> registered(&TrovelApp::tool_bar_, tool_bar);
    // The menu is never attached to a menu bar or window, so nothing else would delete it.
    std::unique_ptr<wxMenu> menu(CreateCheckMenu());
    ASSERT_EQ(menu->GetMenuItemCount(), 5u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Export Checked");
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(menu->FindItemByPosition(2)->GetItemLabelText(), "Check All");
    EXPECT_EQ(menu->FindItemByPosition(3)->GetItemLabelText(), "Inverse Checked");
    EXPECT_EQ(menu->FindItemByPosition(4)->GetItemLabelText(), "Clear Checked");
    EXPECT_TRUE(
        menu->Unbind(wxEVT_MENU, &ToolBar::OnMenuExportChecked, tool_bar, ids::kExportChecked));
    // Unbind returns true only if a binding with the same event, method, object and id existed,
    // which makes it a way to test the connection. It also removes that binding, so each one can
    // be checked once.
    EXPECT_TRUE(menu->Unbind(wxEVT_MENU, &ToolBar::OnMenuCheckAll, tool_bar, ids::kCheckAll));
    EXPECT_TRUE(
        menu->Unbind(wxEVT_MENU, &ToolBar::OnMenuInverseChecked, tool_bar, ids::kInverseChecked));
    EXPECT_TRUE(
        menu->Unbind(wxEVT_MENU, &ToolBar::OnMenuClearChecked, tool_bar, ids::kClearChecked));
}

// Without a placeholder image each picture gets a plain white stand-in of the list's size.
TEST_F(ContentViewTest, PictureStandInsAreWhiteWhenThePlaceholderIsMissing) {
    RkIconView* icons = wxGetApp().camera_roll_icon_view_;
    simdev::Item picture;
    picture.path = "DCIM/IMG_0001.JPG";
    const simdev::PlistPtr list = simdev::BuildCategory({picture, picture});
    content_fill::FillIconView(icons, list.get(), wxNullBitmap);
    RkIconImageList* images = icons->GetImageList(wxIMAGE_LIST_NORMAL);
    // Two pictures give two separate images, one for each item, rather than one shared image.
    ASSERT_EQ(images->GetImageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const wxImage image = images->GetBitmap(i).ConvertToImage();
        ASSERT_EQ(image.GetSize(), wxSize(100, 100));
        // Two opposite corners and the centre are sampled; 99 is the last valid index in a
        // 100-pixel image.
        for (const wxPoint& p : {wxPoint(0, 0), wxPoint(50, 50), wxPoint(99, 99)}) {
            EXPECT_EQ(image.GetRed(p.x, p.y), 255);
            EXPECT_EQ(image.GetGreen(p.x, p.y), 255);
            EXPECT_EQ(image.GetBlue(p.x, p.y), 255);
        }
    }
}

TEST_F(ContentViewTest, DestroyingTheViewForgetsItsRegistryEntries) {
    // A child window is deleted within Destroy(), unlike a top-level frame, which waits for idle
    // time. The registry can therefore be checked at once without pumping events.
    view_->Destroy();
    view_ = nullptr;
    TrovelApp& app = wxGetApp();
    EXPECT_EQ(app.public_list_view_, nullptr);
    EXPECT_EQ(app.genres_filter_list_view_, nullptr);
    EXPECT_EQ(app.photo_icon_view_, nullptr);
    EXPECT_EQ(app.camera_roll_list_view_, nullptr);
    EXPECT_EQ(app.public_view_, nullptr);
}

}  // namespace
