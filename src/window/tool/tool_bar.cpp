// Tool bar and menu bar: the controls, the menu structure, the enabling helpers used
// around a detection, and the folder, web-page, update-check and quit commands.
#include "window/tool/tool_bar.h"

#include <memory>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>

#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/catalog_category.h"
#include "data/ids.h"
#include "data/option_data.h"
#include "thread/do_check_for_update.h"
#include "util/app_util.h"
#include "util/domain_option.h"
#include "util/image_util.h"
#include "util/rk_app_path.h"
#include "window/base/rk_button.h"
#include "window/dialog/about_dialog.h"
#include "window/dialog/option_dialog.h"

// clang-format off
wxBEGIN_EVENT_TABLE(ToolBar, RkSkinnedPanel)
    EVT_BUTTON(ids::kExportButton, ToolBar::OnExportButtonClicked)
    EVT_BUTTON(ids::kListViewButton, ToolBar::OnListViewButtonClicked)
    EVT_BUTTON(ids::kFilterViewButton, ToolBar::OnFilterViewButtonClicked)
    EVT_SEARCHCTRL_SEARCH_BTN(ids::kSearchCtrl, ToolBar::OnSearchEntrySearch)
    EVT_SEARCHCTRL_CANCEL_BTN(ids::kSearchCtrl, ToolBar::OnSearchEntryCancel)
    EVT_TEXT_ENTER(ids::kSearchCtrl, ToolBar::OnSearchEntrySearch)
    EVT_TEXT(ids::kSearchCtrl, ToolBar::OnSearchEntrySearch)
    EVT_THREAD(ids::kCurrentExportFile, ToolBar::OnUpdateCurrentExportFile)
    EVT_THREAD(ids::kProgressStep, ToolBar::OnUpdateProgressStep)
    EVT_THREAD(ids::kFileExists, ToolBar::OnShowFileExistDialog)
    EVT_THREAD(ids::kExportFinished, ToolBar::OnExportComplete)
    EVT_THREAD(ids::kExportStopped, ToolBar::OnExportStop)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

/// A plain menu item: no help text, no accelerator.
void AppendItem(wxMenu* menu, int id, const wxString& text) {
    menu->Append(id, text, wxEmptyString, wxITEM_NORMAL);
}

}  // namespace

ToolBar::ToolBar(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                 const wxSize& size)
    : RkSkinnedPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE,
                     wxASCII_STR(wxPanelNameStr)),
      background_(background) {
    RkSetBackgroundBitmap(background_.get());

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);

    wxFrame* frame = wxDynamicCast(parent, wxFrame);
    wxASSERT_MSG(frame != nullptr, "ToolBar::ToolBar():frame != NULL failed");
    if (frame != nullptr) {
        frame->SetMenuBar(CreateMenuBar());
        BindMenuCommands(frame);
    }

    sizer->AddSpacer(50);
    export_button_ = CreateToolButton(ids::kExportButton, "export", "Export Checked");
    sizer->Add(export_button_, 0, wxALIGN_CENTER_VERTICAL, 0);
    sizer->AddSpacer(80);
    // List View and Filter View touch: no spacer between them.
    list_view_button_ = CreateToolButton(ids::kListViewButton, "list_view", "List View");
    sizer->Add(list_view_button_, 0, wxALIGN_CENTER_VERTICAL, 0);
    filter_view_button_ = CreateToolButton(ids::kFilterViewButton, "filter_view", "Filter View");
    sizer->Add(filter_view_button_, 0, wxALIGN_CENTER_VERTICAL, 0);
    sizer->AddStretchSpacer(1);

    search_ctrl_ =
        new wxSearchCtrl(this, ids::kSearchCtrl, wxEmptyString, wxDefaultPosition, wxSize(120, 20),
                         wxTE_PROCESS_ENTER, wxDefaultValidator, wxASCII_STR(wxSearchCtrlNameStr));
    search_ctrl_->ShowSearchButton(true);
    search_ctrl_->ShowCancelButton(true);
    // The toolkit's default hint ("Search") is not wanted.
    search_ctrl_->SetDescriptiveText(wxEmptyString);
    sizer->Add(search_ctrl_, 0, wxALIGN_CENTER_VERTICAL, 0);
    sizer->AddSpacer(10);
}

ToolBar::~ToolBar() {
    if (wxTheApp) wxGetApp().ForgetWindow(this);
    // The buttons borrow the background, and children normally go only after this body
    // and the members: destroy them first.
    DestroyChildren();
}

RkButton* ToolBar::CreateToolButton(int id, const char* image_stem, const wxString& tip) {
    const wxString stem = wxString("image/tool/") + image_stem;
    // A missing image reaches the button as null; the button reports a missing face.
    auto* button = new RkButton(
        background_.get(), ImageUtil::GetBitmapResourceP(stem + "_normal.png", wxBITMAP_TYPE_PNG),
        ImageUtil::GetBitmapResourceP(stem + "_hover.png", wxBITMAP_TYPE_PNG),
        ImageUtil::GetBitmapResourceP(stem + "_pressed.png", wxBITMAP_TYPE_PNG), this, id,
        wxDefaultPosition, nullptr, nullptr);
    button->SetToolTip(tip);
    return button;
}

wxMenuBar* ToolBar::CreateMenuBar() {
    auto* bar = new wxMenuBar;

    file_menu_ = new wxMenu;
    for (const CatalogCategory& category : kCatalogCategories)
        AppendItem(file_menu_, ExportCommandId(category.type), ExportAllLabel(category));
    file_menu_->AppendSeparator();
    auto* folders = new wxMenu;
    for (const CatalogCategory& category : kCatalogCategories)
        AppendItem(folders, OpenFolderCommandId(category), OpenFolderLabel(category));
    file_menu_->AppendSubMenu(folders, "Open Export Folder");
    AppendItem(file_menu_, wxID_EXIT, "Quit");

    edit_menu_ = new wxMenu;
    AppendItem(edit_menu_, ids::kExportChecked, "Export Checked");
    edit_menu_->AppendSeparator();
    AppendItem(edit_menu_, ids::kCheckAll, "Check All");
    AppendItem(edit_menu_, ids::kInverseChecked, "Inverse Checked");
    AppendItem(edit_menu_, ids::kClearChecked, "Clear Checked");

    advanced_menu_ = new wxMenu;
    AppendItem(advanced_menu_, ids::kOptions, "Options");

    help_menu_ = new wxMenu;
    AppendItem(help_menu_, ids::kHelp, "Help");
    help_menu_->AppendSeparator();
    AppendItem(help_menu_, ids::kSupportCenter, "Support Center");
    help_menu_->AppendSeparator();
    AppendItem(help_menu_, ids::kCheckForUpdate, "Check for Update");
    AppendItem(help_menu_, wxID_ABOUT, "About " + RkAppPath::GetProductAlias());

    bar->Append(file_menu_, "File");
    bar->Append(edit_menu_, "Edit");
    bar->Append(advanced_menu_, "Advanced");
    bar->Append(help_menu_, "Help");
    return bar;
}

void ToolBar::BindMenuCommands(wxWindow* frame) {
    // The frame receives the menu bar's commands; binding them here, with the tool bar as
    // sink, lets the handlers run on this object. The toolkit drops the bindings when the
    // tool bar is destroyed.
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuExportCatalog, this, ids::kExportCatalogFirst,
                ids::kExportCatalogLast);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuOpenDefaultFolder, this, ids::kOpenFolderFirst,
                ids::kOpenFolderLast);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuQuit, this, wxID_EXIT);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuCheckAll, this, ids::kCheckAll);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuInverseChecked, this, ids::kInverseChecked);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuClearChecked, this, ids::kClearChecked);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuExportChecked, this, ids::kExportChecked);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuOption, this, ids::kOptions);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuGotoOnLine, this, ids::kHelp);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuGotoOnLine, this, ids::kSupportCenter);
    frame->Bind(wxEVT_MENU, &ToolBar::OnMenuAbout, this, wxID_ABOUT);
    frame->Bind(wxEVT_MENU, &ToolBar::OnCheckForUpdate, this, ids::kCheckForUpdate);
}

void ToolBar::RkEnableAllButton() {
    for (RkButton* button : {export_button_, list_view_button_, filter_view_button_}) {
        if (button != nullptr) button->Enable(true);
    }
}

void ToolBar::RkDisableAllButton() {
    for (RkButton* button : {export_button_, list_view_button_, filter_view_button_}) {
        if (button != nullptr) button->Enable(false);
    }
}

void ToolBar::RkEnableSearchEntry() {
    if (search_ctrl_ != nullptr) search_ctrl_->Enable(true);
}

void ToolBar::RkDisableSearchEntry() {
    if (search_ctrl_ != nullptr) search_ctrl_->Enable(false);
}

void ToolBar::RkEnableAllMenuItem(bool enable) {
    if (file_menu_ != nullptr) {
        for (const CatalogCategory& category : kCatalogCategories)
            file_menu_->Enable(ExportCommandId(category.type), enable);
        file_menu_->Enable(wxID_EXIT, enable);
    }
    if (edit_menu_ != nullptr) {
        for (int id :
             {ids::kExportChecked, ids::kCheckAll, ids::kInverseChecked, ids::kClearChecked}) {
            edit_menu_->Enable(id, enable);
        }
    }
    if (advanced_menu_ != nullptr) advanced_menu_->Enable(ids::kOptions, enable);
    if (help_menu_ != nullptr) {
        help_menu_->Enable(wxID_ABOUT, enable);
        help_menu_->Enable(ids::kCheckForUpdate, enable);
    }
}

void ToolBar::OnMenuOpenDefaultFolder(wxCommandEvent& event) {
    // Read at each command, so a folder changed in the options dialog opens at once.
    const CatalogCategory* category = FindCategoryByOpenFolderId(event.GetId());
    wxCHECK_RET(category != nullptr, "ToolBar::OnMenuOpenDefaultFolder(): not an open-folder id");
    AppUtil::OpenFolder(OptionData::data_.*category->export_folder);
}

void ToolBar::OnMenuGotoOnLine(wxCommandEvent& event) {
    const int id = event.GetId();
    wxCHECK_RET(id == ids::kHelp || id == ids::kSupportCenter,
                "ToolBar::OnMenuGotoOnLine(): not a web-page id");
    // Read at each command, so an edited option.cfg takes effect without a restart.
    const DomainOption option(RkAppPath::GetUrlFilePath());
    AppUtil::OpenWebPage(id == ids::kHelp ? option.help_url_ : option.support_url_);
}

void ToolBar::OnMenuAbout(wxCommandEvent&) {
    AboutDialog dialog(
        ImageUtil::GetBitmapResource("image/dialog/about/about_bg.png", wxBITMAP_TYPE_PNG),
        wxGetApp().main_frame_, wxID_ANY, "About");
    dialog.Centre(wxBOTH);
    // Workers' events wait until the box is closed.
    wxTheApp->SuspendProcessingOfPendingEvents();
    dialog.ShowModal();
    wxTheApp->ResumeProcessingOfPendingEvents();
}

void ToolBar::OnMenuOption(wxCommandEvent&) {
    OptionDialog dialog(wxGetApp().main_frame_, wxID_ANY, "Option", wxDefaultPosition,
                        wxDefaultSize);
    dialog.Centre(wxBOTH);
    dialog.ShowModal();
}

void ToolBar::OnMenuQuit(wxCommandEvent&) {
    // The tool bar's parent is the main frame; its close handler decides.
    if (wxWindow* frame = wxGetTopLevelParent(this)) frame->Close(false);
}

void ToolBar::OnCheckForUpdate(wxCommandEvent&) {
    // The entries are read afresh; the fetch runs on a worker, so the window never waits
    // for the site. While a check runs, another command leaves it to give the one answer.
    DoCheckForUpdate::RkStart(std::make_unique<DomainOption>(RkAppPath::GetUrlFilePath()),
                              wxGetApp().main_frame_);
}
