// Choosing devices and navigation nodes against simulated devices: the tree, the
// content list with its records, copy and filter lists, the picture views, and the
// pop-up menus of the nodes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/shell_fixture.h"
#include "data/list_columns.h"
#include "data/menu_item_data.h"
#include "data/navigation_tree_ctrl_data.h"
#include "data/picture_icon_view_data.h"
#include "data/picture_list_view_data.h"
#include "data/public_list_view_data.h"
#include "gui_kit.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"
#include "window/client/content_list_fill.h"
#include "window/client/device_content_view.h"
#include "window/client/right_pane.h"
#include "window/tool/tool_bar.h"

using namespace trovel::test;
using simdev::Group;
using simdev::Item;
using simdev::ListKind;

namespace {

// The temporary buffer of utf8_str() is copied into the returned string before it dies. Comparing
// UTF-8 bytes keeps labels such as "Café Olé" independent of the locale the tests run in.
std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Every category, small: the table of the tests below.
void WriteFullDevice(const simdev::Device& device) {
    // The overlap between the three tracks is deliberate. "Rock" and "rock" differ only in case,
    // and Ann and First occur twice, so the filter tests can tell distinct values from case-blind
    // matching.
    device.WriteList(ListKind::Music, std::vector<Item>{
                                          Track("Tom & Jerry", "Rock", "Ann", "First"),
                                          Track("Café Olé", "rock", "Bob", "Second"),
                                          Track("Third", "Pop", "Ann", "First"),
                                      });
    device.WriteList(ListKind::Movies, std::vector<Item>{Track("Film", "Drama", "Dir", "")});
    device.WriteList(ListKind::TvShows, std::vector<Item>{Track("Show", "Comedy", "Cast", "S1")});
    device.WriteList(ListKind::Podcasts, std::vector<Item>{Track("Cast", "Talk", "Host", "Pod")});
    device.WriteList(ListKind::Audiobooks, std::vector<Item>{Track("Tale", "Story", "Reader", "")});
    // A book gets a title, a path and a time text, but no size or genre. The content list is
    // therefore expected to show those two columns empty for books, with a size of 0 in the
    // record.
    auto book = [](const std::string& title) {
        Item item;
        item.title = title;
        item.path = "/Books/" + title + ".epub";
        item.time_text = "2019-03-01";
        return item;
    };
    // A grouped list is counted by its groups, not by its items: these five books in two groups
    // give the node "Books (2)", with "Fiction (2)" and "Non & Fiction (3)" below it.
    device.WriteList(
        ListKind::Books,
        std::vector<Group>{{"Fiction", std::nullopt, {book("A"), book("B")}},
                           {"Non & Fiction", std::nullopt, {book("C"), book("D"), book("E")}}});
    device.WriteList(ListKind::Ringtones, std::vector<Item>{Track("Ring", "", "", "")});
    // The two playlists differ in length, so a row given to the wrong playlist shows up. All
    // tracks in order are P1, P2, P3, of which the last two belong to Quiet.
    device.WriteList(
        ListKind::Playlists,
        std::vector<Group>{{"Road", std::nullopt, {Track("P1", "Rock", "A", "X")}},
                           {"Quiet",
                            std::nullopt,
                            {Track("P2", "Jazz", "B", "Y"), Track("P3", "Jazz", "C", "Z")}}});
    // Only the first memo has a name besides its title. The content list is expected to prefer the
    // name ("Kitchen idea") and to fall back to the title ("Plain memo").
    Item memo = Track("Memo title", "", "", "");
    memo.name = "Kitchen idea";
    device.WriteList(ListKind::VoiceMemos,
                     std::vector<Item>{memo, Track("Plain memo", "", "", "")});
    // The sizes differ from picture to picture, so a record attached to the wrong row or icon is
    // noticed. These paths use backslashes while the photos below use slashes, and titles must
    // come out right for both.
    device.WriteList(ListKind::CameraRoll,
                     std::vector<Item>{Picture("DCIM\\100APPLE\\IMG_0001.JPG", 1000),
                                       Picture("DCIM\\100APPLE\\IMG_0002.PNG", 2000),
                                       Picture("DCIM\\100APPLE\\IMG_0003.JPG", 3000)});
    // One name is not ASCII and the other has two dots. Only the last extension is dropped for the
    // title, so "archive.tar.gz" becomes "archive.tar".
    device.WriteList(ListKind::Photos, std::vector<Item>{Picture("/Photos/Zürich.jpg", 10),
                                                         Picture("/Photos/archive.tar.gz", 20)});
}

// Fixture for tests that drive the left pane. The static helpers read the widgets through the
// application object at every call, so they may be used only after Start() has created the frame.
class LeftPaneTest : public ShellTest {
protected:
    // Detects the devices of the root; true when the chooser has an entry.
    bool Start() {
        CreateFrame();
        // The chooser is looked at only after the detection has finished, since the detection is
        // what fills it. A detection that fails makes the result false without reading the
        // entries.
        return DetectAndWait() && !ChooserEntries().empty();
    }

    static wxTreeCtrl* Tree() { return wxGetApp().navigation_tree_ctrl_; }

    // The cast is unchecked: it relies on the tree storing this type with its items. An item
    // without data gives null, which callers would have to test before using it.
    static NavigationTreeCtrlData* Data(const wxTreeItemId& item) {
        return static_cast<NavigationTreeCtrlData*>(Tree()->GetItemData(item));
    }

    // Labels of the tree in depth-first order, children indented by two blanks.
    static std::vector<std::string> TreeLabels() {
        std::vector<std::string> labels;
        // A std::function, because the lambda has to call itself by name and an auto variable
        // cannot be used in its own initializer.
        std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& item,
                                                                 int depth) {
            labels.push_back(std::string(depth * 2, ' ') + Utf8(Tree()->GetItemText(item)));
            // The cookie holds the position among the children of one item, so every level of the
            // recursion needs its own. A shared one would lose the parent's place once a child had
            // been walked.
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = Tree()->GetFirstChild(item, cookie); child.IsOk();
                 child = Tree()->GetNextChild(item, cookie))
                walk(child, depth + 1);
        };
        // A tree without a root gives an empty vector, not a failure.
        if (Tree()->GetRootItem().IsOk()) walk(Tree()->GetRootItem(), 0);
        return labels;
    }

    // A failed ASSERT leaves only the function it stands in. When the node is missing, the failure
    // is recorded here but the calling test goes on with whatever was shown before.
    static void Choose(const std::string& label) { ASSERT_TRUE(ChooseNode(label)); }

    // Reads the text the list holds, which can differ from the text it draws when there are line
    // breaks or control characters in it. An empty list gives an empty vector.
    static std::vector<std::string> Column(RkDataViewListCtrl* list, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(Utf8(list->GetTextValue(row, column)));
        return texts;
    }
};

TEST_F(LeftPaneTest, TreeListsEveryCategoryWithCountsAndGroups) {
    WriteFullDevice(AddDevice("full", "Tom & Jerry's iPhone"));
    ASSERT_TRUE(Start());
    // The order matters as well as the labels: categories follow a fixed sequence and the groups
    // stand directly below their category. Ampersands must appear as they are, neither doubled nor
    // swallowed as mnemonics.
    const std::vector<std::string> expected = {
        "Tom & Jerry's iPhone",  "  Music (3)",       "  Movies (1)",      "  TV Shows (1)",
        "  Podcasts (1)",        "  Audiobooks (1)",  "  Books (2)",       "    Fiction (2)",
        "    Non & Fiction (3)", "  Ringtones (1)",   "  Playlists (2)",   "    Road (1)",
        "    Quiet (2)",         "  Voice Memos (2)", "  Camera Roll (3)", "  Photos (2)",
    };
    EXPECT_EQ(TreeLabels(), expected);
    // Root image from the type ("iPad" in the fixture's information), category images.
    EXPECT_EQ(Tree()->GetItemImage(Tree()->GetRootItem()), 0);
    // A playlist node has an image of its own, 11. Photos uses 14, the last valid index of an
    // image list that holds 15.
    EXPECT_EQ(Tree()->GetItemImage(FindNode("Music (3)")), 4);
    EXPECT_EQ(Tree()->GetItemImage(FindNode("Road (1)")), 11);
    EXPECT_EQ(Tree()->GetItemImage(FindNode("Photos (2)")), 14);
    ASSERT_NE(Tree()->GetImageList(), nullptr);
    EXPECT_EQ(Tree()->GetImageList()->GetImageCount(), 15);

    NavigationTreeCtrlData* root = Data(Tree()->GetRootItem());
    EXPECT_EQ(root->catalog_type, 0);
    EXPECT_EQ(root->item_count, 0u);
    // A group has another type than its category: Quiet is 10 while Playlists is 9, and a book
    // catalog is 7 while Books is 6. Filling the list and building the menus both depend on that
    // difference.
    NavigationTreeCtrlData* quiet = Data(FindNode("Quiet (2)"));
    EXPECT_EQ(quiet->catalog_type, 10);
    EXPECT_EQ(quiet->item_count, 2u);
    EXPECT_EQ(Data(FindNode("Non & Fiction (3)"))->catalog_type, 7);

    // The root is selected and the device information shown.
    EXPECT_EQ(Tree()->GetSelection(), Tree()->GetRootItem());
    EXPECT_TRUE(wxGetApp().right_pane_->RkIsShown(RightPaneDeviceInfoView));
}

TEST_F(LeftPaneTest, EveryCategoryFillsTheContentListAsItsTypeSays) {
    WriteFullDevice(AddDevice("full", "Full"));
    ASSERT_TRUE(Start());
    // The node and titles describe the whole list, while the fields starting with "first_"
    // describe row 0 alone.
    struct Case {
        std::string node;
        std::vector<std::string> titles;
        int type;
        std::string first_time, first_size, first_genre, first_group;
    };
    // Choosing a category lists the items of all its groups one after the other; choosing a group
    // lists just its own. Either way a row carries the name of the group it came from, so the
    // first row of "Books (2)" says "Fiction". Ungrouped categories leave the group name empty.
    const std::vector<Case> cases = {
        {"Music (3)", {"Tom & Jerry", "Café Olé", "Third"}, 1, "0:4:5", "5.00MB", "Rock", ""},
        {"Movies (1)", {"Film"}, 2, "0:4:5", "5.00MB", "Drama", ""},
        {"TV Shows (1)", {"Show"}, 3, "0:4:5", "5.00MB", "Comedy", ""},
        {"Podcasts (1)", {"Cast"}, 4, "0:4:5", "5.00MB", "Talk", ""},
        {"Audiobooks (1)", {"Tale"}, 5, "0:4:5", "5.00MB", "Story", ""},
        {"Books (2)", {"A", "B", "C", "D", "E"}, 6, "2019-03-01", "", "", "Fiction"},
        {"Non & Fiction (3)", {"C", "D", "E"}, 7, "2019-03-01", "", "", "Non & Fiction"},
        {"Ringtones (1)", {"Ring"}, 8, "0:4:5", "5.00MB", "", ""},
        {"Playlists (2)", {"P1", "P2", "P3"}, 9, "0:4:5", "5.00MB", "Rock", "Road"},
        {"Quiet (2)", {"P2", "P3"}, 10, "0:4:5", "5.00MB", "Jazz", "Quiet"},
        {"Voice Memos (2)", {"Kitchen idea", "Plain memo"}, 11, "0:4:5", "5.00MB", "", ""},
    };
    TrovelApp& app = wxGetApp();
    RkDataViewListCtrl* list = app.public_list_view_;
    // The cases run one after another on the same list, so rows left over from the previous node
    // would make the next comparison fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Choose(c.node);
        EXPECT_TRUE(app.right_pane_->RkIsShown(RightPanePublicView));
        // Fatal on purpose: the checks below read row 0, which must exist.
        ASSERT_EQ(Column(list, kContentTitle), c.titles);
        EXPECT_FALSE(list->GetToggleValue(0, kCheckColumn));
        EXPECT_TRUE(list->GetBitmapValue(0, kContentIcon).IsOk());
        EXPECT_EQ(Utf8(list->GetTextValue(0, kContentTime)), c.first_time);
        EXPECT_EQ(Utf8(list->GetTextValue(0, kContentSize)), c.first_size);
        EXPECT_EQ(Utf8(list->GetTextValue(0, kContentGenre)), c.first_genre);
        // The dynamic cast checks the type of the row's data as well as its presence; a record of
        // another type gives null and stops the test here.
        auto* record = dynamic_cast<PublicListViewData*>(list->GetRowData(0));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->catalog_type, c.type);
        EXPECT_EQ(Utf8(record->group_name), c.first_group);
        // 5u << 20 is 5,242,880 bytes, the value behind "5.00MB". A row that shows no size must
        // hold 0.
        EXPECT_EQ(record->size, c.first_size.empty() ? 0u : 5u << 20);
        // The saved copy holds exactly the new rows; every filter list starts with "(All)".
        ASSERT_EQ(AppData::public_list_view_copy_.GetCount(), c.titles.size());
        EXPECT_EQ(Utf8(content_fill::CopyText(AppData::public_list_view_copy_, 0, kContentTitle)),
                  c.titles[0]);
        for (RkDataViewListCtrl* filter :
             {app.genres_filter_list_view_, app.artists_filter_list_view_,
              app.albums_filter_list_view_})
            EXPECT_EQ(Utf8(filter->GetTextValue(0, kFilterValueColumn)), "(All)");
    }
    // The last rows of playlists carry their own playlist's name.
    Choose("Playlists (2)");
    // The rows are P1, P2, P3, so row 2 is the last track of the second playlist. The loop above
    // looked at row 0 only and would not notice a list that gave every row the first playlist's
    // name.
    EXPECT_EQ(Utf8(static_cast<PublicListViewData*>(list->GetRowData(2))->group_name), "Quiet");
}

TEST_F(LeftPaneTest, FilterListsHoldDistinctValuesAndRefillTheList) {
    WriteFullDevice(AddDevice("full", "Full"));
    ASSERT_TRUE(Start());
    TrovelApp& app = wxGetApp();
    Choose("Music (3)");
    // Values appear in the order in which they first occur and are distinct by exact spelling, so
    // "Rock" and "rock" are two entries. Repeated ones, such as Ann, appear once.
    EXPECT_EQ(Column(app.genres_filter_list_view_, kFilterValueColumn),
              (std::vector<std::string>{"(All)", "Rock", "rock", "Pop"}));
    EXPECT_EQ(Column(app.artists_filter_list_view_, kFilterValueColumn),
              (std::vector<std::string>{"(All)", "Ann", "Bob"}));
    EXPECT_EQ(Column(app.albums_filter_list_view_, kFilterValueColumn),
              (std::vector<std::string>{"(All)", "First", "Second"}));

    RkDataViewListCtrl* list = app.public_list_view_;
    // Everything is checked before filtering so that the unchecked boxes below prove something:
    // they show that the filter built new rows and did not keep the old ones with their state.
    app.device_content_view_->RkCheckAll(list, 0, true);
    // "Rock" matches "rock" too: letter case does not count.
    SelectRows(app.genres_filter_list_view_, {1});
    EXPECT_EQ(Column(list, kContentTitle), (std::vector<std::string>{"Tom & Jerry", "Café Olé"}));
    for (int row = 0; row < list->GetItemCount(); ++row)
        EXPECT_FALSE(list->GetToggleValue(row, kCheckColumn));
    // A refilled row must bring its record along, since type and path are read from the record and
    // not from the visible columns.
    auto* record = dynamic_cast<PublicListViewData*>(list->GetRowData(1));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->catalog_type, 1);
    EXPECT_EQ(Utf8(record->path), "/iTunes_Control/Music/Café Olé.m4a");

    SelectRows(app.artists_filter_list_view_, {1});  // filters do not combine
    // Ann matches the first and third track. Were the genre chosen before still in force, "Third"
    // with its genre Pop would be missing.
    EXPECT_EQ(Column(list, kContentTitle), (std::vector<std::string>{"Tom & Jerry", "Third"}));
    // Row 0 is "(All)", which brings back the three tracks whatever the other filter lists have
    // selected.
    SelectRows(app.albums_filter_list_view_, {0});
    EXPECT_EQ(Column(list, kContentTitle).size(), 3u);
}

// The content list and its saved copy refer to the items of the device's lists, which a
// detection frees: they let go first, and what the user does next never reaches a freed
// item; the next choice shows the lists the detection read.
TEST_F(LeftPaneTest, ADetectionWhileALargeCategoryIsShownLeavesNoRowBehind) {
    simdev::Device device = AddDevice("big", "Big");
    // Writes 3000 tracks whose titles end in their index, from 0 to 2999. The stem tells which
    // writing a row came from: "Old" before the detection, "New" after it.
    auto write_music = [&](const std::string& stem) {
        std::vector<Item> items;
        for (int i = 0; i < 3000; ++i)
            items.push_back(Track(stem + " " + std::to_string(i), "Genre " + std::to_string(i % 7),
                                  "Artist " + std::to_string(i % 30), "Album"));
        device.WriteList(ListKind::Music, items);
    };
    write_music("Old");
    ASSERT_TRUE(Start());
    TrovelApp& app = wxGetApp();
    // The frame is shown at a real size so that the list paints and scrolls; a hidden one would
    // not ask for the text of its rows.
    app.main_frame_->SetSize(900, 700);
    app.main_frame_->Show();
    RkDataViewListCtrl* list = app.public_list_view_;
    RkDataViewListCtrl* genres = app.genres_filter_list_view_;
    // Selects the row and then hands the selection event straight to the filter's handlers.
    // ProcessEvent runs them before it returns, so the result can be checked on the next line
    // without pumping events.
    auto choose_filter = [](RkDataViewListCtrl* filter, int row) {
        filter->SelectRow(row);
        wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, filter, filter->RowToItem(row));
        filter->GetEventHandler()->ProcessEvent(event);
    };
    // Pumping events gives the list time to paint its last rows, which reads their values. The
    // list must have at least one row, otherwise the index would be -1.
    auto scroll_to_end = [&] {
        list->EnsureVisible(list->RowToItem(list->GetItemCount() - 1));
        Pump(std::chrono::milliseconds(200));
    };

    Choose("Music (3000)");
    ASSERT_EQ(list->GetItemCount(), 3000);
    scroll_to_end();
    write_music("New");  // the device's list changes while it stays connected

    // Called directly and not through a helper that waits, because the checks below have to run
    // between the start of the detection and its end.
    app.left_pane_->RkDetectDevice();
    // Before the detection's thread frees anything, nothing refers to the old lists.
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(AppData::public_list_view_copy_.GetCount(), 0u);
    for (RkDataViewListCtrl* filter :
         {genres, app.artists_filter_list_view_, app.albums_filter_list_view_})
        EXPECT_EQ(filter->GetItemCount(), 0);
    ASSERT_TRUE(WaitForDetection());

    // Scrolling, checking and filtering the emptied list reach no freed item.
    app.right_pane_->RkShowView(RightPanePublicView);
    Pump(std::chrono::milliseconds(200));
    // Checking all rows of an empty list must neither add rows nor touch old records.
    app.device_content_view_->RkCheckAll(list, 0, true);
    EXPECT_EQ(list->GetItemCount(), 0);

    // The next choice shows what the detection read, and all of it works.
    Choose("Music (3000)");
    ASSERT_EQ(list->GetItemCount(), 3000);
    // The "New" stem shows that the row comes from the list read by the second detection. Row 2999
    // is the last one, so the far end of the list is covered too.
    EXPECT_EQ(Utf8(list->GetTextValue(2999, 2)), "New 2999");
    scroll_to_end();
    app.device_content_view_->RkCheckAll(list, 0, true);
    EXPECT_TRUE(list->GetToggleValue(2999, 0));
    EXPECT_EQ(Utf8(static_cast<PublicListViewData*>(list->GetRowData(2999))->path),
              "/iTunes_Control/Music/New 2999.m4a");
    // "(All)" takes row 0, so the genre numbered n stands at row n + 1 and "Genre 2" is found at
    // row 3.
    ASSERT_EQ(Utf8(genres->GetTextValue(3, 0)), "Genre 2");
    choose_filter(genres, 3);
    // Genre 2 holds the indices 2, 9, 16 and so on up to 2 + 7 * 428 = 2998, which makes 429 rows
    // with "New 2998" as the last at row 428.
    ASSERT_EQ(list->GetItemCount(), 429);
    EXPECT_EQ(Utf8(list->GetTextValue(428, 2)), "New 2998");
    scroll_to_end();
}

TEST_F(LeftPaneTest, RefillingTheContentListNeverGrowsIt) {
    WriteFullDevice(AddDevice("full", "Full"));
    ASSERT_TRUE(Start());
    // Even steps choose Music and odd ones Books, so the 201 choices alternate between lists of
    // three and five rows. A refill that only appended would leave hundreds of rows.
    for (int i = 0; i <= 200; ++i) {  // ends on Music
        Choose(i % 2 ? "Books (2)" : "Music (3)");
    }
    EXPECT_EQ(wxGetApp().public_list_view_->GetItemCount(), 3);
    EXPECT_EQ(AppData::public_list_view_copy_.GetCount(), 3u);
    // "(All)" plus Rock, rock and Pop.
    EXPECT_EQ(wxGetApp().genres_filter_list_view_->GetItemCount(), 4);
}

TEST_F(LeftPaneTest, PictureViewsHoldOnePlaceholderAndRecordPerPicture) {
    WriteFullDevice(AddDevice("full", "Full"));
    ASSERT_TRUE(Start());
    TrovelApp& app = wxGetApp();
    RkDataViewListCtrl* camera = app.camera_roll_list_view_;
    // No node has been chosen yet. Picture lists are filled when the device is chosen, unlike the
    // content list, which is filled when its node is.
    EXPECT_EQ(Column(camera, kPictureTitle),
              (std::vector<std::string>{"IMG_0001", "IMG_0002", "IMG_0003"}));
    EXPECT_EQ(Utf8(camera->GetTextValue(1, kPictureTime)), "2021-05-06 07:08:09");
    // 2000 / 1024 is 1.953, shown with two decimals.
    EXPECT_EQ(Utf8(camera->GetTextValue(1, kPictureSize)), "1.95KB");
    auto* row_record = dynamic_cast<PictureListViewData*>(camera->GetRowData(2));
    ASSERT_NE(row_record, nullptr);
    EXPECT_EQ(row_record->size, 3000u);
    EXPECT_EQ(Utf8(row_record->path), "DCIM\\100APPLE\\IMG_0003.JPG");
    EXPECT_EQ(Column(app.photo_list_view_, 2), (std::vector<std::string>{"Zürich", "archive.tar"}));

    RkIconView* icons = app.camera_roll_icon_view_;
    ASSERT_EQ(icons->GetItemCount(), 3);
    // The image list must grow in step with the icons, since a record refers to its image by
    // index.
    EXPECT_EQ(icons->GetImageList(wxIMAGE_LIST_NORMAL)->GetImageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // An icon item stores its record as a plain integer, so the type cannot be checked as it
        // is for list rows. The cast relies on the icon view storing nothing else there.
        auto* record = reinterpret_cast<PictureIconViewData*>(icons->GetItemData(i));
        ASSERT_NE(record, nullptr);
        // The thumbnail loader runs from here on, so whether a record is loaded yet is timing.
        EXPECT_EQ(record->image_index, i);
    }
    EXPECT_EQ(Utf8(reinterpret_cast<PictureIconViewData*>(icons->GetItemData(1))->name),
              "IMG_0002");
    EXPECT_EQ(reinterpret_cast<PictureIconViewData*>(icons->GetItemData(2))->size, 3000u);

    Choose("Camera Roll (3)");
    EXPECT_TRUE(app.right_pane_->RkIsShown(RightPaneCameraRollIconView));
    Choose("Photos (2)");
    EXPECT_TRUE(app.right_pane_->RkIsShown(RightPanePhotoIconView));
    EXPECT_EQ(app.photo_icon_view_->GetItemCount(), 2);

    // Choosing the same device again refills, it does not add.
    ChooseDevice(0);
    EXPECT_EQ(icons->GetItemCount(), 3);
    EXPECT_EQ(icons->GetImageList(wxIMAGE_LIST_NORMAL)->GetImageCount(), 3);
    EXPECT_EQ(camera->GetItemCount(), 3);
}

TEST_F(LeftPaneTest, ADeviceWithoutPicturesLeavesNothingOfThePreviousOne) {
    WriteFullDevice(AddDevice("a-full", "Alpha"));
    simdev::Device bare = AddDevice("b-bare", "Beta");
    // Removing every kind first makes the tree depend on the one list written afterwards. A
    // missing list must give no node at all, not one with a count of 0.
    for (ListKind kind : simdev::AllListKinds()) bare.RemoveList(kind);
    bare.WriteList(ListKind::Music, std::vector<Item>{Track("Only", "G", "A", "B")});
    ASSERT_TRUE(Start());
    // Fixes the order of the chooser, so that entry 1 below is certain to be Beta.
    ASSERT_EQ(ChooserEntries(), (std::vector<std::string>{"Alpha", "Beta"}));
    TrovelApp& app = wxGetApp();
    // Without pictures of Alpha in the views, the zeros checked below would prove nothing.
    ASSERT_EQ(app.camera_roll_icon_view_->GetItemCount(), 3);

    ChooseDevice(1);
    EXPECT_EQ(AppData::current_device_list_.selected, 1);
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"Beta", "  Music (1)"}));
    EXPECT_EQ(app.camera_roll_list_view_->GetItemCount(), 0);
    EXPECT_EQ(app.photo_list_view_->GetItemCount(), 0);
    EXPECT_EQ(app.camera_roll_icon_view_->GetItemCount(), 0);
    EXPECT_EQ(app.photo_icon_view_->GetItemCount(), 0);
    // The images are counted separately from the icons: emptying the view alone would leave the
    // old thumbnails in its image list.
    EXPECT_EQ(app.photo_icon_view_->GetImageList(wxIMAGE_LIST_NORMAL)->GetImageCount(), 0);
}

TEST_F(LeftPaneTest, EmptyAndMalformedListsReadAsEmptyOrZero) {
    simdev::Device device = AddDevice("odd", "Odd");
    for (ListKind kind : simdev::AllListKinds()) device.RemoveList(kind);
    using simdev::Value;
    // Values of the wrong type for their keys: the numeric title reads as empty and the text "9"
    // as a size of 0, shown as "0KB". The genre ends in a lone byte 0xE9, which is not valid
    // UTF-8.
    Item wrong;
    wrong.extra = {{"title", Value::Uint(1)},
                   {"size", Value::String("9")},
                   {"genre", Value::String("caf\xe9")}};
    Item good = Track("Good", "G", "A", "B");
    // "number" says 900, the array holds three entries of which two are items.
    device.WriteList(
        ListKind::Music,
        Value::Dict({{"number", Value::Uint(900)},
                     {"item", Value::Array({Value::Adopt(simdev::BuildItem(wrong).release()),
                                            Value::String("stray"),
                                            Value::Adopt(simdev::BuildItem(good).release())})}})
            .Build()
            .get(),
        simdev::Format::Binary);
    // Entries that are not dictionaries are no catalogs or playlists: no node, no count.
    device.WriteList(ListKind::Books, Value::Array({Value::Uint(3)}).Build().get());
    // Of these three entries only the dictionary counts, hence "Playlists (1)". It has no name and
    // no items.
    device.WriteList(ListKind::Playlists,
                     Value::Array({Value::String("stray"),
                                   Value::Dict({{"item", Value::Array({})}}), Value::Array({})})
                         .Build()
                         .get());
    // A "number" that is not a number reads as 0, and without an item array there is nothing to
    // list. The list itself exists, so its node still appears.
    device.WriteList(ListKind::Movies, Value::Dict({{"number", Value::String("x")}}).Build().get());
    ASSERT_TRUE(Start());
    // The Music label repeats the stored "number", 900, and does not count the entries. The last
    // label is four blanks of indentation, an empty name, and " (0)".
    EXPECT_EQ(TreeLabels(),
              (std::vector<std::string>{"Odd", "  Music (900)", "  Movies (0)", "  Books (0)",
                                        "  Playlists (1)", "     (0)"}));
    Choose("Music (900)");
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    // Two rows come from three entries: the stray string is skipped, while the item with wrong
    // types stays as a row with an empty title.
    EXPECT_EQ(Column(list, kContentTitle), (std::vector<std::string>{"", "Good"}));
    EXPECT_EQ(Utf8(list->GetTextValue(0, kContentTime)), "0:0:0");
    EXPECT_EQ(Utf8(list->GetTextValue(0, kContentSize)), "0KB");
    // Not UTF-8: the bad byte shows replaced.
    EXPECT_EQ(Utf8(list->GetTextValue(0, kContentGenre)), "caf\xEF\xBF\xBD");
    // The replaced text is a filter value like any other, so the row with the bad byte can still
    // be filtered.
    EXPECT_EQ(Column(wxGetApp().genres_filter_list_view_, kFilterValueColumn),
              (std::vector<std::string>{"(All)", "caf\xEF\xBF\xBD", "G"}));
    Choose("Movies (0)");
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(AppData::public_list_view_copy_.GetCount(), 0u);
    // Just "(All)" is left; the values of the previous category must be gone.
    EXPECT_EQ(wxGetApp().albums_filter_list_view_->GetItemCount(), 1);
}

TEST_F(LeftPaneTest, LineBreaksAndControlCharactersShowAsBlanksInSingleLinePlaces) {
    // The device name holds a line break, so the chooser and the root of the tree are covered as
    // well as the lists.
    simdev::Device device = AddDevice("lines", "Two\nLines");
    for (ListKind kind : simdev::AllListKinds()) device.RemoveList(kind);
    // Only a binary list carries every control character.
    device.WriteList(ListKind::Playlists,
                     std::vector<Group>{{"Road\n\ntrip\t1",
                                         std::nullopt,
                                         {Track("Line\r\nbreak", "a\x01z\x7f", "U\u2028V", "")}}},
                     simdev::Format::Binary);
    ASSERT_TRUE(Start());
    EXPECT_EQ(ChooserEntries(), std::vector<std::string>{"Two Lines"});
    // Each control character becomes one blank and runs are not merged: the two line breaks in
    // "Road\n\ntrip\t1" give two blanks, the tab gives one.
    EXPECT_EQ(TreeLabels(),
              (std::vector<std::string>{"Two Lines", "  Playlists (1)", "    Road  trip 1 (1)"}));
    Choose("Playlists (1)");
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    ASSERT_EQ(list->GetItemCount(), 1);
    // What the list shows is one line; what it holds, and what export and search read,
    // is the device's text.
    auto shown = [](RkDataViewListCtrl* l, int column) {
        wxVariant value;
        l->GetStore()->GetValueByRow(value, 0, column);
        return Utf8(value.GetString());
    };
    EXPECT_EQ(shown(list, kContentTitle), "Line  break");
    // The final 0x7F turns into a trailing blank, which is kept and not trimmed. The artist below
    // covers U+2028, a line separator outside ASCII that also becomes a single blank.
    EXPECT_EQ(shown(list, kContentGenre), "a z ");
    EXPECT_EQ(shown(list, kContentArtist), "U V");
    EXPECT_EQ(Utf8(list->GetTextValue(0, kContentTitle)), "Line\r\nbreak");
    EXPECT_EQ(Utf8(content_fill::CopyText(AppData::public_list_view_copy_, 0, kContentTitle)),
              "Line\r\nbreak");
    auto* record = dynamic_cast<PublicListViewData*>(list->GetRowData(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Utf8(record->group_name), "Road\n\ntrip\t1");
    RkDataViewListCtrl* genres = wxGetApp().genres_filter_list_view_;
    ASSERT_EQ(genres->GetItemCount(), 2);
    // The filter list holds the raw value too, so it equals the genre held by the rows it is meant
    // to find, although both are drawn with blanks.
    EXPECT_EQ(Utf8(genres->GetTextValue(1, kFilterValueColumn)), "a\x01z\x7f");
    wxVariant filter_value;
    genres->GetStore()->GetValueByRow(filter_value, 1, kFilterValueColumn);
    EXPECT_EQ(Utf8(filter_value.GetString()), "a z ");
}

TEST_F(LeftPaneTest, EveryMalformedDeviceCanBeBrowsed) {
    std::vector<std::string> ids;
    for (const std::string& name : simdev::MalformedCases()) {
        simdev::WriteMalformedDevice(Devices(), "bad-" + name, name);
        ids.push_back("bad-" + name);
    }
    ASSERT_TRUE(Start());
    wxComboBox* chooser = wxGetApp().selection_combo_box_;
    // Choosing a device rebuilds the tree, so nodes are collected anew for every entry; item ids
    // from the previous device would no longer be valid.
    for (unsigned entry = 0; entry < chooser->GetCount(); ++entry) {
        SCOPED_TRACE(Utf8(chooser->GetString(entry)));
        ChooseDevice(static_cast<int>(entry));
        // Every node, whatever its list holds, shows without an assertion.
        std::vector<wxTreeItemId> nodes;
        // The nodes are gathered before any is selected, so the handlers that run on selection
        // cannot disturb the walk and its cookies.
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
            nodes.push_back(item);
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = Tree()->GetFirstChild(item, cookie); child.IsOk();
                 child = Tree()->GetNextChild(item, cookie))
                walk(child);
        };
        walk(Tree()->GetRootItem());
        for (const wxTreeItemId& node : nodes) {
            // Selecting runs the same handling as a user's choice. The root is among the nodes,
            // and so are nodes whose lists cannot be read.
            Tree()->SelectItem(node);
            // The rule that holds for every node: the saved copy has as many rows as the content
            // list. Filtering refills the list from the copy, so a difference would lose or invent
            // rows.
            EXPECT_EQ(AppData::public_list_view_copy_.GetCount(),
                      static_cast<size_t>(wxGetApp().public_list_view_->GetItemCount()))
                << Utf8(Tree()->GetItemText(node));
        }
    }
}

// Records what the export command of a node menu receives instead of exporting.
class ExportCatalogSpy : public ToolBar {
public:
    explicit ExportCatalogSpy(wxWindow* frame)
        : ToolBar(nullptr, frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 42)) {}

    // Each call adds one entry to all three vectors, so the same index describes the same call.
    // The node pointer is only borrowed from the menu's user data and stays owned by the device's
    // list.
    void OnMenuExportCatalog(wxCommandEvent& event) override {
        ids.push_back(event.GetId());
        wxObject* data = event.GetEventUserData();
        had_data.push_back(data != nullptr);
        // A cast of null gives null, so a missing object and one of another type both record a
        // null node. had_data is kept separately to tell these two apart.
        auto* item = dynamic_cast<MenuItemData*>(data);
        nodes.push_back(item != nullptr ? item->list_node : nullptr);
    }

    std::vector<int> ids;
    std::vector<bool> had_data;
    std::vector<plist_t> nodes;
};

// Real right clicks on nodes open the menu of the node under the pointer and change neither
// the selection nor the content list; the device root opens none.
TEST_F(LeftPaneTest, RealInputRightClickOnANodeKeepsTheSelectionAndTheList) {
    WriteFullDevice(AddDevice("full", "Full"));
    ASSERT_TRUE(Start());
    // The simulated mouse works in screen coordinates, so the window must be visible and laid out
    // before positions are asked for. The pump gives it time for that.
    wxGetApp().main_frame_->Move(0, 0);
    wxGetApp().main_frame_->Show();
    Pump(std::chrono::milliseconds(300));
    Choose("Music (3)");
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    // Taken before the clicks, as the state that none of them may change.
    const std::vector<std::string> music = Column(list, 2);
    ASSERT_EQ(music.size(), 3u);

    std::vector<std::string> opened;
    // Skipping the event lets other handlers see it too. The labels are collected here because the
    // menu exists only while it is open; a menu event may also come without a menu, which is
    // ignored.
    Tree()->Bind(wxEVT_MENU_OPEN, [&opened](wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() == nullptr) return;
        for (wxMenuItem* item : event.GetMenu()->GetMenuItems())
            opened.push_back(Utf8(item->GetItemLabelText()));
        // Close it as a user would; the pop-up call returns once it is closed.
        wxGetApp().CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    // The root comes last with no labels, so it must open nothing even after other nodes have
    // opened their menus.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"Movies (1)", {"Export All Movies"}},
        {"Quiet (2)", {"Export Selected Playlist"}},
        {"Full", {}},
    };
    for (const auto& [node, menu] : cases) {
        SCOPED_TRACE(node);
        wxRect rect;
        // With true, the rectangle covers the label only, so its middle lies on the text. The call
        // fails for an item that is not visible, and then there would be nothing to click.
        ASSERT_TRUE(Tree()->GetBoundingRect(FindNode(node), rect, true));
        opened.clear();
        wxUIActionSimulator mouse;
        mouse.MouseMove(Tree()->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        Pump(std::chrono::milliseconds(100));
        mouse.MouseDown(wxMOUSE_BTN_RIGHT);
        // Waiting makes sense only where a menu is expected. For the root the fixed pauses must
        // do: they give a wrongly opened menu the time to be recorded.
        if (!menu.empty()) WaitFor([&] { return !opened.empty(); }, std::chrono::seconds(3));
        Pump(std::chrono::milliseconds(300));
        mouse.MouseUp(wxMOUSE_BTN_RIGHT);
        Pump(std::chrono::milliseconds(300));
        EXPECT_EQ(opened, menu);
        // Checked after the root's click as well, so a right click there must not select the root
        // or switch to the device information.
        EXPECT_EQ(Utf8(Tree()->GetItemText(Tree()->GetSelection())), "Music (3)");
        EXPECT_EQ(Column(list, 2), music);
        EXPECT_TRUE(wxGetApp().right_pane_->RkIsShown(RightPanePublicView));
    }
}

TEST_F(LeftPaneTest, NodeMenusOfferTheirExportCommand) {
    WriteFullDevice(AddDevice("full", "Full"));
    ASSERT_TRUE(Start());
    LeftPane* pane = wxGetApp().left_pane_;
    // The spy stands in for the tool bar while the menus are built; it has a frame of its
    // own, since a tool bar puts its menu bar on its frame.
    const std::unique_ptr<wxFrame, void (*)(wxFrame*)> spy_frame(
        new wxFrame(nullptr, wxID_ANY, "spy"), [](wxFrame* frame) { frame->Destroy(); });
    // The spy is passed around as a ToolBar, so the menus bind to it as to the real one and its
    // override receives the commands.
    auto* spy = new ExportCatalogSpy(spy_frame.get());
    // Declared after the spy's frame, so it goes out of scope first and the application's entry is
    // released before the frame is destroyed.
    ScopedRegistryEntry<ToolBar> registered(&TrovelApp::tool_bar_, spy);

    // The node of each type, as the tree holds it; the right-click handler builds the menu
    // from exactly these two fields.
    const std::map<int, std::pair<std::string, std::string>> cases = {
        {1, {"Music (3)", "Export All Music"}},
        {2, {"Movies (1)", "Export All Movies"}},
        {3, {"TV Shows (1)", "Export All TV Shows"}},
        {4, {"Podcasts (1)", "Export All Podcasts"}},
        {5, {"Audiobooks (1)", "Export All Audiobooks"}},
        {6, {"Books (2)", "Export All Books"}},
        {7, {"Non & Fiction (3)", "Export Selected Book"}},
        {8, {"Ringtones (1)", "Export All Ringtones"}},
        {9, {"Playlists (2)", "Export All Playlists"}},
        {10, {"Quiet (2)", "Export Selected Playlist"}},
        {11, {"Voice Memos (2)", "Export All Voice Memos"}},
        {12, {"Camera Roll (3)", "Export All Camera Roll"}},
        {13, {"Photos (2)", "Export All Photos"}},
    };
    for (const auto& [type, node_and_label] : cases) {
        const auto& [node_label, label] = node_and_label;
        SCOPED_TRACE(node_label);
        const wxTreeItemId node = FindNode(node_label);
        ASSERT_TRUE(node.IsOk());
        NavigationTreeCtrlData* data = Data(node);
        ASSERT_EQ(data->catalog_type, type);
        ASSERT_NE(data->list_node, nullptr);
        // The menu is never attached to a window or menu bar, so the test owns it and must delete
        // it.
        std::unique_ptr<wxMenu> menu(pane->CreateNavigationPopupMenu(type, data->list_node));
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        wxMenuItem* item = menu->FindItemByPosition(0);
        // The id follows from the type, from 102 for Music to 114 for Photos. Two types never
        // share an id, so a command identifies its category.
        EXPECT_EQ(item->GetId(), 101 + type);
        EXPECT_EQ(Utf8(item->GetItemLabelText()), label);

        // Choosing the item reaches the export command with the binding's user data: the
        // right-clicked catalog or playlist for "Export Selected", none for the others.
        spy->ids.clear();
        spy->had_data.clear();
        spy->nodes.clear();
        wxCommandEvent chosen(wxEVT_MENU, 101 + type);
        chosen.SetEventObject(menu.get());
        // The event is processed directly, without opening the menu, and the handler has run by
        // the time the call returns.
        menu->ProcessEvent(chosen);
        // Fatal, because the two checks below read the first entry. It also proves that one choice
        // calls the command exactly once.
        ASSERT_EQ(spy->ids, std::vector<int>{101 + type});
        const bool selected = type == 7 || type == 10;
        EXPECT_EQ(spy->had_data[0], selected);
        // Compares the pointers: the command must get the very node of the tree item, not a
        // catalog with the same content.
        EXPECT_EQ(spy->nodes[0], selected ? data->list_node : nullptr);
        // No other id reaches it.
        wxCommandEvent other(wxEVT_MENU, 101 + type + 1);
        menu->ProcessEvent(other);
        EXPECT_EQ(spy->ids.size(), 1u);

        // Unbinding succeeds only for exactly this handler, sink and id.
        EXPECT_TRUE(menu->Unbind(wxEVT_MENU, &ToolBar::OnMenuExportCatalog,
                                 static_cast<ToolBar*>(spy), 101 + type, 101 + type));
    }
    // The root's type and the values on both sides of the range 1 to 13. They must give an empty
    // menu and not a null pointer, and the missing node must not matter for them.
    for (int type : {0, 14, -1}) {
        std::unique_ptr<wxMenu> menu(pane->CreateNavigationPopupMenu(type, nullptr));
        EXPECT_EQ(menu->GetMenuItemCount(), 0u);
    }
}

}  // namespace
