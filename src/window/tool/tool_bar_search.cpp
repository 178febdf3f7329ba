// Tool bar commands on the content list: search, view buttons and check commands.
#include <wx/event.h>

#include "window/tool/tool_bar.h"

void ToolBar::OnMenuCheckAll(wxCommandEvent&) {}

void ToolBar::OnMenuInverseChecked(wxCommandEvent&) {}

void ToolBar::OnMenuClearChecked(wxCommandEvent&) {}

void ToolBar::OnListViewButtonClicked(wxCommandEvent&) {}

void ToolBar::OnFilterViewButtonClicked(wxCommandEvent&) {}

void ToolBar::OnSearchEntrySearch(wxCommandEvent&) {}

void ToolBar::OnSearchEntryCancel(wxCommandEvent&) {}
