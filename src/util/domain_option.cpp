// Interface only so far: the reading of option.cfg and the update check follow.
#include "util/domain_option.h"

#include <wx/app.h>
#include <wx/window.h>

wxDEFINE_EVENT(wxEVT_CHECK_FOR_UPDATE, wxCommandEvent);

DomainOption::DomainOption(const wxString& path) {
    SetFilePath(path);
}

DomainOption::DomainOption() = default;

DomainOption& DomainOption::SetFilePath(const wxString& path) {
    file_path_ = path;
    init();
    return *this;
}

bool DomainOption::init() {
    return false;
}

bool DomainOption::CheckIntegrity() {
    return false;
}

void DomainOption::StartCheckVersionNoForUpdate() {
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (top) top->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_CHECK_FOR_UPDATE, 0));
}
