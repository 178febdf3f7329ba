// Reading option.cfg by position, and the update check: fetch the update document, take
// the version published for this product and queue it to the top window.
#include "util/domain_option.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/window.h>

#include "util/rk_app_path.h"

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
    wxString* const entries[] = {&help_url_, &entry_2_,    &support_url_,
                                 &entry_4_,  &update_url_, &download_url_};
    // Nothing of an earlier file survives a new reading.
    for (wxString* entry : entries) entry->clear();
    if (!CheckIntegrity()) return false;
    // Only positions count: the first six children of the root's first child, whatever
    // their names. A missing node ends the reading and leaves the rest empty.
    const wxXmlNode* first = document_.GetRoot()->GetChildren();
    const wxXmlNode* node = first ? first->GetChildren() : nullptr;
    for (wxString* entry : entries) {
        if (!node) return false;
        *entry = node->GetNodeContent();
        if (entry == &update_url_) *entry += "-update.xml";
        node = node->GetNext();
    }
    return true;
}

bool DomainOption::CheckIntegrity() {
    if (!wxFileExists(file_path_)) return false;
    // A file that is not XML is an empty set of entries, not a log dialog.
    wxLogNull quiet;
    return document_.Load(file_path_, "UTF-8") && document_.GetRoot();
}

void DomainOption::StartCheckVersionNoForUpdate() {
    void* block = std::malloc(sizeof(const wxString*));
    if (block) *static_cast<const wxString**>(block) = &update_url_;
    DoGetVersionNoForUpdate(block);
}

void DoGetVersionNoForUpdate(void* block) {
    wxString url;
    if (block) {
        url = **static_cast<const wxString**>(block);
        std::free(block);
    }
    wxString version;
    if (std::unique_ptr<wxInputStream> stream = ReadHttpURL(url)) {
        version = CreateXmlFromInputStream(stream.get());
    }
    // A console application has no windows; only a GUI application's top window hears.
    auto* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    wxWindow* top = app ? app->GetTopWindow() : nullptr;
    if (!top) return;
    auto event = std::make_unique<wxCommandEvent>(wxEVT_CHECK_FOR_UPDATE, 0);
    event->SetString(version);
    top->GetEventHandler()->QueueEvent(event.release());
}

// No fetch yet: every check answers empty.
std::unique_ptr<wxInputStream> ReadHttpURL(const wxString& /*url*/) {
    return nullptr;
}

wxString CreateXmlFromInputStream(wxInputStream* stream) {
    if (!stream) return wxString();
    // Whatever the server sent, a document that does not parse is a quiet empty answer.
    wxLogNull quiet;
    wxXmlDocument document;
    if (!document.Load(*stream, "UTF-8")) return wxString();
    return GetVersionNo(&document, RkAppPath::GetWholeProductAlias())
        .Left(kMaxPublishedVersionLength);
}

wxString GetVersionNo(const wxXmlDocument* document, const wxString& alias) {
    const wxXmlNode* root = document ? document->GetRoot() : nullptr;
    if (!root) return wxString();
    wxString version;
    for (const wxXmlNode* node = root->GetChildren(); node; node = node->GetNext()) {
        // Names are ignored: the version is whatever attribute follows the alias.
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
            if (a->GetValue() != alias) continue;
            if (const wxXmlAttribute* next = a->GetNext()) version = next->GetValue();
            break;
        }
    }
    return version;
}
