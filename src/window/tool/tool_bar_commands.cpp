// Tool bar commands of the export run: export and its worker's events.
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
