// The tool bar's commands on what the content view shows, in the main frame against a
// simulated device: status hints, view buttons, check commands and search.
#include <functional>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/shell_fixture.h"
#include "window/base/rk_data_view_list_ctrl.h"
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

Item Track(const std::string& title, const std::string& genre, const std::string& artist,
           const std::string& album, uint64_t size = kMiB) {
    Item item;
    item.title = title;
    item.genre = genre;
    item.artist = artist;
    item.album = album;
    item.path = "/iTunes_Control/Music/" + title + ".m4a";
    item.time_ms = 245000;
    item.size = size;
    return item;
}

Item Picture(const std::string& path, uint64_t size) {
    Item item;
    item.path = path;
    item.time_text = "2021-05-06 07:08:09";
    item.size = size;
    return item;
}

class ContentCommandsTest : public ShellTest {
protected:
    // A device with music, one book, camera roll and photos, detected in a shown frame.
    void Start() {
        simdev::Device device = AddDevice("dev", "Device");
        device.WriteList(ListKind::Music,
                         std::vector<Item>{
                             Track("Tom & Jerry", "Rock", "Ann", "First"),
                             Track("Café Olé", "Progressive Rock", "Bob", "Second"),
                             Track("Third", "Pop", "Élodie", "First"),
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
        TrovelFrame* frame = CreateFrame();
        frame->SetSize(0, 0, 1000, 700);
        frame->Show();
        ASSERT_TRUE(DetectAndWait());
        ASSERT_FALSE(ChooserEntries().empty());
    }

    static wxTreeCtrl* Tree() { return wxGetApp().navigation_tree_ctrl_; }

    static void Choose(const std::string& label) {
        wxTreeItemId found;
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
            if (Utf8(Tree()->GetItemText(item)) == label) found = item;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = Tree()->GetFirstChild(item, cookie); child.IsOk();
                 child = Tree()->GetNextChild(item, cookie))
                walk(child);
        };
        walk(Tree()->GetRootItem());
        ASSERT_TRUE(found.IsOk()) << label;
        Tree()->SelectItem(found);
    }

    static std::string Hint() { return Utf8(wxGetApp().status_bar_->status_text_->GetLabelText()); }

    static std::vector<std::string> Titles(RkDataViewListCtrl* list) {
        std::vector<std::string> titles;
        for (int row = 0; row < list->GetItemCount(); ++row)
            titles.push_back(Utf8(list->GetTextValue(row, 2)));
        return titles;
    }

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

}  // namespace
