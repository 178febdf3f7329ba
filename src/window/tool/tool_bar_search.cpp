// Tool bar commands on the content list: search.
#include <wx/event.h>

#include "window/tool/tool_bar.h"

void ToolBar::OnSearchEntrySearch(wxCommandEvent&) {}

void ToolBar::OnSearchEntryCancel(wxCommandEvent&) {}
