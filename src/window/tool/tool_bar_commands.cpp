// Tool bar commands that act on the export run and on what the content view shows:
// export, search, view buttons, check commands and status hints.
#include "window/tool/tool_bar.h"

#include <wx/event.h>

void ToolBar::OnMenuExportCatalog(wxCommandEvent&) {}

void ToolBar::OnMenuExportChecked(wxCommandEvent&) {}

void ToolBar::OnExportButtonClicked(wxCommandEvent&) {}

void ToolBar::OnUpdateCurrentExportFile(wxThreadEvent&) {}

void ToolBar::OnUpdateProgressStep(wxThreadEvent&) {}

void ToolBar::OnShowFileExistDialog(wxThreadEvent&) {}

void ToolBar::OnExportComplete(wxThreadEvent&) {}

void ToolBar::OnExportStop(wxThreadEvent&) {}

void ToolBar::OnMenuCheckAll(wxCommandEvent&) {}

void ToolBar::OnMenuInverseChecked(wxCommandEvent&) {}

void ToolBar::OnMenuClearChecked(wxCommandEvent&) {}

void ToolBar::OnListViewButtonClicked(wxCommandEvent&) {}

void ToolBar::OnFilterViewButtonClicked(wxCommandEvent&) {}

void ToolBar::OnSearchEntrySearch(wxCommandEvent&) {}

void ToolBar::OnSearchEntryCancel(wxCommandEvent&) {}

void ToolBar::RkSetStatusHintWhenPublicCheck(RkDataViewListCtrl*) {}

void ToolBar::RkSetStatusHintWhenPictureCheck(RkDataViewListCtrl*) {}

void ToolBar::RkSetStatusHintWhenPictureCheck(wxListView*) {}
