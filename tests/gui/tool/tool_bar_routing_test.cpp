// Every command reaches its tool bar handler: menu commands through the bindings the
// tool bar makes on its frame, its own controls through its event table.
#include <vector>

#include <wx/menu.h>
#include <wx/srchctrl.h>

#include "data/ids.h"
#include "gui_test.h"
#include "tool/fake_opener.h"
#include "window/tool/tool_bar.h"

namespace {

using trovel::test::GuiTest;
using trovel::test::Pump;

using Handler = void (ToolBar::*)(wxCommandEvent&);

struct Route {
    int first;
    int last;
    Handler handler;
};

// The frame's menu routing, row by row.
const std::vector<Route>& MenuRoutes() {
    static const std::vector<Route> routes = {
        {102, 114, &ToolBar::OnMenuExportCatalog},
        {116, 126, &ToolBar::OnMenuOpenDefaultFolder},
        {wxID_EXIT, wxID_EXIT, &ToolBar::OnMenuQuit},
        {130, 130, &ToolBar::OnMenuCheckAll},
        {131, 131, &ToolBar::OnMenuInverseChecked},
        {132, 132, &ToolBar::OnMenuClearChecked},
        {129, 129, &ToolBar::OnMenuExportChecked},
        {134, 134, &ToolBar::OnMenuOption},
        {136, 136, &ToolBar::OnMenuGotoOnLine},
        {139, 139, &ToolBar::OnMenuGotoOnLine},
        {wxID_ABOUT, wxID_ABOUT, &ToolBar::OnMenuAbout},
        {140, 140, &ToolBar::OnCheckForUpdate},
    };
    return routes;
}

class ToolBarRoutingTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        tool_bar_ = new ToolBar(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    }

    ToolBar* tool_bar_ = nullptr;
};

// Unbinding succeeds only for a binding of exactly this handler, sink and id range, so
// this pins each route; afterwards the frame no longer handles the id at all.
TEST_F(ToolBarRoutingTest, EachMenuIdIsBoundOnTheFrameToItsHandler) {
    for (const Route& route : MenuRoutes()) {
        SCOPED_TRACE(route.first);
        EXPECT_TRUE(Parent()->Unbind(wxEVT_MENU, route.handler, tool_bar_, route.first,
                                     route.last == route.first ? wxID_ANY : route.last));
        wxCommandEvent event(wxEVT_MENU, route.first);
        event.SetEventObject(Parent());
        EXPECT_FALSE(Parent()->ProcessWindowEvent(event));
    }
}

// Quit is excluded: it would close the test's frame.
TEST_F(ToolBarRoutingTest, EveryMenuCommandOfTheMenuBarIsHandled) {
    trovel::test::FakeOpener opener;  // the folder and page commands start it
    wxMenuBar* bar = Parent()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    int handled = 0;
    for (const Route& route : MenuRoutes()) {
        for (int id = route.first; id <= route.last; ++id) {
            if (id == wxID_EXIT || bar->FindItem(id) == nullptr) continue;
            SCOPED_TRACE(id);
            wxCommandEvent event(wxEVT_MENU, id);
            event.SetEventObject(Parent());
            EXPECT_TRUE(Parent()->ProcessWindowEvent(event));
            ++handled;
        }
    }
    // 11 exports, 11 folders, 4 edit, options, 2 web pages, about, update check.
    EXPECT_EQ(handled, 31);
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
