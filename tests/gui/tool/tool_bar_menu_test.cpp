// The menu bar the tool bar installs on its frame: structure, texts and the items that
// a detection switches off.
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/stockitem.h>

#include "app/trovel_app.h"
#include "gui_test.h"
#include "window/tool/tool_bar.h"

namespace {

using trovel::test::GuiTest;

// Markers stored in `Row::id` in place of an item's own id; being negative, they cannot match the
// positive command ids in the tables below.
constexpr int kSeparator = -2;
constexpr int kSubmenu = -3;

struct Row {
    int id;
    std::string text;
};

// Flattens one menu level, in display order. A submenu yields a single row and is not descended
// into, so its contents need their own `ExpectRows` call.
std::vector<Row> Rows(wxMenu* menu) {
    std::vector<Row> rows;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            rows.push_back({kSeparator, ""});
        } else if (item->IsSubMenu()) {
            // The submenu entry's own id is dropped, so only its text and position are compared.
            // `GetItemLabelText` strips mnemonic markers and accelerators, which is why the
            // expected texts are plain.
            rows.push_back({kSubmenu, std::string(item->GetItemLabelText().utf8_str())});
        } else {
            rows.push_back({item->GetId(), std::string(item->GetItemLabelText().utf8_str())});
        }
    }
    return rows;
}

// Compares id and text row by row, under a trace naming the menu. The size assertion must come
// before the loop, which indexes both vectors by the expected size; it leaves only this helper, so
// the calling test goes on to its next menu.
void ExpectRows(wxMenu* menu, const std::vector<Row>& expected, const char* name) {
    SCOPED_TRACE(name);
    const std::vector<Row> actual = Rows(menu);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Positions in messages count from 1, while `FindItemByPosition` counts from 0: the
        // submenu found at 12 is reported as position 13.
        EXPECT_EQ(actual[i].id, expected[i].id) << "position " << i + 1;
        EXPECT_EQ(actual[i].text, expected[i].text) << "position " << i + 1;
    }
}

class ToolBarMenuTest : public GuiTest {
protected:
    // The tool bar has to be built before the menu bar is fetched, because building it is what
    // installs the menu bar on the parent. A fatal failure here makes the test framework skip the
    // test body, so the tests use `bar_` without checking it again.
    void SetUp() override {
        GuiTest::SetUp();
        tool_bar_ = new ToolBar(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
        bar_ = Parent()->GetMenuBar();
        ASSERT_NE(bar_, nullptr);
    }

    // Neither pointer is deleted here: the parent window destroys the tool bar as its child, and
    // the menu bar belongs to the frame it is attached to.
    ToolBar* tool_bar_ = nullptr;
    wxMenuBar* bar_ = nullptr;
};

TEST_F(ToolBarMenuTest, MenuBarHasTheFourMenusInOrder) {
    ASSERT_EQ(bar_->GetMenuCount(), 4u);
    EXPECT_EQ(bar_->GetMenuLabelText(0), "File");
    EXPECT_EQ(bar_->GetMenuLabelText(1), "Edit");
    EXPECT_EQ(bar_->GetMenuLabelText(2), "Advanced");
    EXPECT_EQ(bar_->GetMenuLabelText(3), "Help");
}

TEST_F(ToolBarMenuTest, EveryMenuHoldsItsItemsInOrder) {
    ExpectRows(bar_->GetMenu(0),
               {{102, "Export All Music"},
                {103, "Export All Movies"},
                {104, "Export All TV Shows"},
                {105, "Export All Podcasts"},
                {106, "Export All Audiobooks"},
                {107, "Export All Books"},
                {109, "Export All Ringtones"},
                {110, "Export All Playlists"},
                {112, "Export All Voice Memos"},
                {113, "Export All Camera Roll"},
                {114, "Export All Photos"},
                {kSeparator, ""},
                {kSubmenu, "Open Export Folder"},
                {wxID_EXIT, "Quit"}},
               "File");
    // Eleven export items take positions 0 to 10 and the separator takes 11, which puts the
    // submenu at 12. Adding or removing an entry above it shifts this index, here and in the
    // detection test.
    wxMenu* folders = bar_->GetMenu(0)->FindItemByPosition(12)->GetSubMenu();
    ASSERT_NE(folders, nullptr);
    ExpectRows(folders,
               {{116, "Music Folder"},
                {117, "Movies Folder"},
                {118, "TV Shows Folder"},
                {119, "Podcasts Folder"},
                {120, "Audiobooks Folder"},
                {121, "Books Folder"},
                {122, "Ringtones Folder"},
                {123, "Playlists Folder"},
                {124, "Voice Memos Folder"},
                {125, "Camera Roll Folder"},
                {126, "Photos Folder"}},
               "Open Export Folder");
    ExpectRows(bar_->GetMenu(1),
               {{129, "Export Checked"},
                {kSeparator, ""},
                {130, "Check All"},
                {131, "Inverse Checked"},
                {132, "Clear Checked"}},
               "Edit");
    ExpectRows(bar_->GetMenu(2), {{134, "Options"}}, "Advanced");
    ExpectRows(bar_->GetMenu(3),
               {{136, "Help"},
                {kSeparator, ""},
                {139, "Support Center"},
                {kSeparator, ""},
                {140, "Check for Update"},
                {wxID_ABOUT, "About Pelorin Skiffway"}},
               "Help");
}

TEST_F(ToolBarMenuTest, ItemsHaveNoHelpTextNorAccelerator) {
    for (size_t m = 0; m < bar_->GetMenuCount(); ++m) {
        // Visits top-level entries only; the items inside the export folder submenu are not
        // checked here.
        for (wxMenuItem* item : bar_->GetMenu(m)->GetMenuItems()) {
            SCOPED_TRACE(item->GetItemLabelText().utf8_str().data());
            // The toolkit insists on its own help text for the stock ids (Quit, About).
            if (!wxIsStockID(item->GetId())) {
                EXPECT_TRUE(item->GetHelp().empty());
            }
            EXPECT_EQ(item->GetAccel(), nullptr);
            // Separators have a kind of their own, so only the other entries must be normal,
            // meaning neither check nor radio items.
            if (!item->IsSeparator()) {
                EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
            }
        }
    }
}

// Everything that could start work on a device is off during a detection; the folder
// and web-page commands need no device and stay on.
TEST_F(ToolBarMenuTest, DetectionSwitchesOffExactlyTheDeviceCommands) {
    const std::vector<int> switched = {102, 103, 104, 105,        106,       107, 109,
                                       110, 112, 113, 114,        wxID_EXIT, 129, 130,
                                       131, 132, 134, wxID_ABOUT, 140};
    // With 116 to 126 added this holds 13 ids. Together with the 19 in `switched` they cover each
    // command id in the tables above, so a new menu item belongs in one of the two lists.
    std::vector<int> kept = {136, 139};
    for (int id = 116; id <= 126; ++id) kept.push_back(id);

    // Establishes that the commands start enabled; without this, the disabled state below could
    // not be credited to the call.
    for (int id : switched) EXPECT_TRUE(bar_->IsEnabled(id)) << id;
    tool_bar_->RkEnableAllMenuItem(false);
    for (int id : switched) EXPECT_FALSE(bar_->IsEnabled(id)) << id;
    for (int id : kept) EXPECT_TRUE(bar_->IsEnabled(id)) << id;
    // The submenu entry is in neither list, so it is checked through its item. Were it disabled,
    // the folder commands could not be reached even though they are enabled themselves.
    wxMenuItem* folders = bar_->GetMenu(0)->FindItemByPosition(12);
    EXPECT_TRUE(folders->IsEnabled());

    // The way back matters as much: each switched command must return, and the kept ones must come
    // through both calls unchanged.
    tool_bar_->RkEnableAllMenuItem(true);
    for (int id : switched) EXPECT_TRUE(bar_->IsEnabled(id)) << id;
    for (int id : kept) EXPECT_TRUE(bar_->IsEnabled(id)) << id;
}

}  // namespace
