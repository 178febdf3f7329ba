// The skinned strip across the top of the main frame (Export, List View, Filter View,
// search) and the frame's menu bar; home of every command handler of the program.
#pragma once

#include <cstdint>
#include <memory>

#include <functional>

#include "window/base/rk_skinned_panel.h"

class wxBitmap;
class wxCloseEvent;
class wxMenu;
class wxString;
class PublicListViewCopy;
class wxMenuBar;
class wxSearchCtrl;
class wxThreadEvent;
class RkButton;
class RkDataViewListCtrl;
class RkIconView;
class ExportCatalogInfo;

/// Tool bar panel; its parent must be the main frame, which gets the menu bar.
///
/// The command handlers keep no state here: they reach windows through the application's
/// registry, so the menu bar, the tool bar's own controls and pop-up menus (bound with the
/// tool bar as sink) all invoke the same public handlers.
class ToolBar : public RkSkinnedPanel {
public:
    /// Takes ownership of `background` (may be null) and lends it to the buttons.
    ToolBar(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
    ~ToolBar() override;

    /// Builds the File, Edit, Advanced and Help menus and keeps them for enabling items.
    wxMenuBar* CreateMenuBar();

    /// Enables the Export, List View and Filter View buttons.
    void RkEnableAllButton();
    /// Disables the Export, List View and Filter View buttons.
    void RkDisableAllButton();
    /// Enables the search control.
    void RkEnableSearchEntry();
    /// Disables the search control.
    void RkDisableSearchEntry();
    /// Switches the commands that must not run during a detection; the open-folder
    /// submenu, Help and Support Center always stay enabled.
    void RkEnableAllMenuItem(bool enable);

    // Status hints, called by the content view and the left pane (virtual so that tests
    // can count the requests).
    /// Hint from the checked rows of the content list.
    virtual void RkSetStatusHintWhenPublicCheck(RkDataViewListCtrl* list);
    /// Hint from the checked rows of a picture list.
    virtual void RkSetStatusHintWhenPictureCheck(RkDataViewListCtrl* list);
    /// Hint from the selected items of a thumbnail view.
    virtual void RkSetStatusHintWhenPictureCheck(RkIconView* view);

    // Counters for the hints and the export run; each sets both results to 0 first.
    /// Checked rows of the content list and the sum of their records' sizes.
    static void GetPublicCheckedItemCountAndSize(RkDataViewListCtrl* list, int& count,
                                                 std::uint64_t& size);
    /// Checked rows of a picture list and the sum of their records' sizes.
    static void GetPictureCheckedItemCountAndSize(RkDataViewListCtrl* list, int& count,
                                                  std::uint64_t& size);
    /// Selected items of a thumbnail view and the sum of their records' sizes.
    static void GetPictureCheckedItemCountAndSize(RkIconView* view, int& count,
                                                  std::uint64_t& size);

    // Menu commands (menu bar and pop-up menus).
    /// Opens the export folder of one category (ids 116 to 126).
    void OnMenuOpenDefaultFolder(wxCommandEvent& event);
    /// Opens the help (136) or support (139) page in the browser.
    void OnMenuGotoOnLine(wxCommandEvent& event);
    /// Shows the about box.
    void OnMenuAbout(wxCommandEvent& event);
    /// Shows the options dialog.
    void OnMenuOption(wxCommandEvent& event);
    /// Asks the main frame to close.
    void OnMenuQuit(wxCommandEvent& event);
    /// Starts the update check on a worker (none while one runs); the answer reaches the
    /// frame as an event.
    void OnCheckForUpdate(wxCommandEvent& event);
    /// Exports a whole category, a book catalog or a playlist (ids 102 to 114); the
    /// binding's MenuItemData names the catalog or playlist. Virtual so that tests can see
    /// what a binding hands over.
    virtual void OnMenuExportCatalog(wxCommandEvent& event);
    /// Exports the checked items of the visible list (id 129).
    void OnMenuExportChecked(wxCommandEvent& event);
    /// Checks every row of the visible list (id 130).
    void OnMenuCheckAll(wxCommandEvent& event);
    /// Inverts the check of every row of the visible list (id 131).
    void OnMenuInverseChecked(wxCommandEvent& event);
    /// Clears the check of every row of the visible list (id 132).
    void OnMenuClearChecked(wxCommandEvent& event);

    // Tool bar controls.
    /// Export button (141).
    void OnExportButtonClicked(wxCommandEvent& event);
    /// List View button (142).
    void OnListViewButtonClicked(wxCommandEvent& event);
    /// Filter View button (143).
    void OnFilterViewButtonClicked(wxCommandEvent& event);
    /// Search button, Enter and every change of the search text (145).
    void OnSearchEntrySearch(wxCommandEvent& event);
    /// Cancel button of the search control (145).
    void OnSearchEntryCancel(wxCommandEvent& event);
    /// Appends the saved rows whose title, genre, artist or album holds `text` in any letter
    /// case (every row for the empty text), with their saved check state.
    void FillPublicListViewAfterSearch(RkDataViewListCtrl* list, PublicListViewCopy& copy,
                                       const wxString& text);

    // Export runs.
    /// Starts one run and owns `info` from now on: asks for the folder when the options say
    /// so or the configured one is empty or relative, makes the folder, shows the progress
    /// dialog and starts the worker. Returns when the run has ended.
    void RkExportDeviceFileByCatalog(ExportCatalogInfo* info);
    /// The progress dialog's close box: asks the run to stop.
    void OnProgressDialogClose(wxCloseEvent& event);
    /// Tests only: `chooser` answers the folder question instead of the toolkit's chooser
    /// (given the proposed folder; returns the chosen one, empty for Cancel). Null restores it.
    static void SetFolderChooserForTesting(std::function<wxString(const wxString&)> chooser);

    // Export worker events.
    /// The item being exported (146).
    void OnUpdateCurrentExportFile(wxThreadEvent& event);
    /// Copy progress of the current item (148).
    void OnUpdateProgressStep(wxThreadEvent& event);
    /// A target exists and the copy rule is to ask (147).
    void OnShowFileExistDialog(wxThreadEvent& event);
    /// The run has ended (149).
    void OnExportComplete(wxThreadEvent& event);
    /// The run was stopped (152).
    void OnExportStop(wxThreadEvent& event);

private:
    /// The progress dialog's Cancel button: asks the run to stop at once.
    void OnProgressDialogCancel(wxCommandEvent& event);
    RkButton* CreateToolButton(int id, const char* image_stem, const wxString& tip);
    void BindMenuCommands(wxWindow* frame);

    wxDECLARE_EVENT_TABLE();

    wxMenu* file_menu_ = nullptr;
    wxMenu* edit_menu_ = nullptr;
    wxMenu* advanced_menu_ = nullptr;
    wxMenu* help_menu_ = nullptr;
    RkButton* export_button_ = nullptr;
    RkButton* list_view_button_ = nullptr;
    RkButton* filter_view_button_ = nullptr;
    wxSearchCtrl* search_ctrl_ = nullptr;
    std::unique_ptr<wxBitmap> background_;
};
