// Every command reaches its tool bar handler: menu commands through the bindings the
// tool bar makes on its frame, its own controls through its event table.
#include <functional>
#include <vector>

#include <wx/menu.h>
#include <wx/srchctrl.h>

#include "app/shell_fixture.h"
#include "data/ids.h"
#include "gui_test.h"
#include "thread/do_check_for_update.h"
#include "tool/fake_opener.h"
#include "util/web_entries_folder.h"
#include "window/tool/tool_bar.h"

namespace {

using trovel::test::GuiTest;
using trovel::test::Pump;

class ToolBarRoutingTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        tool_bar_ = new ToolBar(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    }

    // The command ids of the first `menus` menus of the frame's menu bar (all when -1),
    // submenus included.
    static std::vector<int> MenuBarCommands(wxFrame* frame, int menus = -1) {
        std::vector<int> commands;
        std::function<void(wxMenu*)> walk = [&](wxMenu* menu) {
            for (wxMenuItem* item : menu->GetMenuItems()) {
                if (item->IsSubMenu())
                    walk(item->GetSubMenu());
                else if (!item->IsSeparator())
                    commands.push_back(item->GetId());
            }
        };
        wxMenuBar* bar = frame->GetMenuBar();
        const size_t count = bar ? bar->GetMenuCount() : 0;
        for (size_t i = 0; i < count && (menus < 0 || i < size_t(menus)); ++i)
            walk(bar->GetMenu(i));
        return commands;
    }

    ToolBar* tool_bar_ = nullptr;
};

// Quit is left out: it would close the test's frame.
TEST_F(ToolBarRoutingTest, EveryMenuCommandOfTheMenuBarIsHandled) {
    trovel::test::FakeOpener opener;       // the folder and page commands start it
    trovel::test::DialogRecorder dialogs;  // the about box and the like end at once
    // No update address: the check answers at once instead of asking the build's site,
    // and its worker is gone before the test ends.
    trovel::test::WebEntriesFolder web_entries;
    web_entries.Write({});
    int handled = 0;
    for (int id : MenuBarCommands(Parent())) {
        if (id == wxID_EXIT) continue;
        SCOPED_TRACE(id);
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Parent());
        EXPECT_TRUE(Parent()->ProcessWindowEvent(event));
        ++handled;
    }
    // 11 exports, 11 folders, 4 edit, options, 2 web pages, about, update check.
    EXPECT_EQ(handled, 31);
    EXPECT_TRUE(trovel::test::WaitFor([] { return !DoCheckForUpdate::IsRunning(); }));
}

// Records the export commands that reach it.
class ExportRecorder : public ToolBar {
public:
    explicit ExportRecorder(wxWindow* frame)
        : ToolBar(nullptr, frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 42)) {}
    void OnMenuExportCatalog(wxCommandEvent& event) override { ids.push_back(event.GetId()); }

    std::vector<int> ids;
};

TEST_F(ToolBarRoutingTest, ExportAllCommandsOfTheFileMenuReachTheCatalogExport) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    auto* recorder = new ExportRecorder(frame);
    trovel::test::FakeOpener opener;
    // The File and Edit menus: every command there that exports or might be taken for one.
    for (int id : MenuBarCommands(frame, 2)) {
        if (id == wxID_EXIT) continue;
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
    // 101 + the type of each category, in menu order; no other command gets there.
    EXPECT_EQ(recorder->ids,
              (std::vector<int>{102, 103, 104, 105, 106, 107, 109, 110, 112, 113, 114}));
    frame->Destroy();
    Pump(std::chrono::milliseconds(10));
}

TEST_F(ToolBarRoutingTest, ToolBarControlsReachItsTable) {
    const std::vector<std::pair<wxEventType, int>> events = {
        {wxEVT_BUTTON, ids::kExportButton},      {wxEVT_BUTTON, ids::kListViewButton},
        {wxEVT_BUTTON, ids::kFilterViewButton},  {wxEVT_SEARCH, ids::kSearchCtrl},
        {wxEVT_SEARCH_CANCEL, ids::kSearchCtrl}, {wxEVT_TEXT_ENTER, ids::kSearchCtrl},
        {wxEVT_TEXT, ids::kSearchCtrl},
    };
    for (const auto& [type, id] : events) {
        SCOPED_TRACE(id);
        wxCommandEvent event(type, id);
        EXPECT_TRUE(tool_bar_->ProcessWindowEvent(event));
    }
    // The same ids from an unrelated window id are not taken.
    wxCommandEvent other(wxEVT_BUTTON, 999);
    EXPECT_FALSE(tool_bar_->ProcessWindowEvent(other));
}

TEST_F(ToolBarRoutingTest, ExportWorkerEventsReachItsTable) {
    for (int id : {ids::kCurrentExportFile, ids::kProgressStep, ids::kFileExists,
                   ids::kExportFinished, ids::kExportStopped}) {
        SCOPED_TRACE(id);
        wxThreadEvent event(wxEVT_THREAD, id);
        EXPECT_TRUE(tool_bar_->ProcessWindowEvent(event));
    }
}

TEST_F(ToolBarRoutingTest, PopupMenuBindingsRunTheSameHandlers) {
    // As the content view binds its pop-up: the menu itself, with the tool bar as sink.
    wxMenu popup;
    popup.Append(ids::kCheckAll, "Check All");
    popup.Bind(wxEVT_MENU, &ToolBar::OnMenuCheckAll, tool_bar_, ids::kCheckAll);
    wxCommandEvent event(wxEVT_MENU, ids::kCheckAll);
    EXPECT_TRUE(popup.ProcessEvent(event));
}

TEST_F(ToolBarRoutingTest, DestroyedToolBarLeavesNoRouteBehind) {
    tool_bar_->Destroy();
    tool_bar_ = nullptr;
    Pump(std::chrono::milliseconds(10));
    wxCommandEvent event(wxEVT_MENU, ids::kCheckAll);
    EXPECT_FALSE(Parent()->ProcessWindowEvent(event));
}

TEST_F(ToolBarRoutingTest, QuitAsksTheFrameToCloseWithoutForcing) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    new ToolBar(nullptr, frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    int closes = 0;
    bool could_veto = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& close) {
        ++closes;
        could_veto = close.CanVeto();
        close.Veto();
    });
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
    quit.SetEventObject(frame);
    EXPECT_TRUE(frame->ProcessWindowEvent(quit));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(could_veto);
    frame->Destroy();
    Pump(std::chrono::milliseconds(10));
}

}  // namespace
