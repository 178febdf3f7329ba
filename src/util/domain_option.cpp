// Reading option.cfg by position, and the update check: fetch the update document, take
// the version published for this product and queue it to the top window.
#include "util/domain_option.h"

#include <cstdlib>

#include <curl/curl.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/window.h>

#include "util/rk_app_path.h"

wxDEFINE_EVENT(wxEVT_CHECK_FOR_UPDATE, wxCommandEvent);

namespace {

// The update document is small and the check must never keep the user waiting long.
constexpr long kConnectTimeoutMs = 3000;
constexpr long kTotalTimeoutMs = 5000;
constexpr size_t kMaxBodyBytes = 64 * 1024;
constexpr long kMaxRedirects = 3;

// curl_global_init is not thread-safe; a function-local static is made exactly once even
// when two threads start a check at the same time. It is never cleaned up: other threads
// may still be fetching when the program ends.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// Keeps the body up to kMaxBodyBytes; a larger one ends the transfer (a short count
// makes libcurl fail it), since a cut document must not be read as a whole one.
size_t WriteBody(char* bytes, size_t size, size_t count, void* user) {
    auto* body = static_cast<wxMemoryOutputStream*>(user);
    const size_t n = size * count;
    if (body->GetLength() + n > kMaxBodyBytes) return 0;
    body->Write(bytes, n);
    return n;
}

}  // namespace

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
    // A console application has no windows; only a GUI application's top window hears.
    auto* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    StartCheckVersionNoForUpdate(app ? app->GetTopWindow() : nullptr);
}

void DomainOption::StartCheckVersionNoForUpdate(wxWindow* top_window) {
    void* block = std::malloc(sizeof(const wxString*));
    if (block) *static_cast<const wxString**>(block) = &update_url_;
    DoGetVersionNoForUpdate(block, top_window);
}

void DoGetVersionNoForUpdate(void* block, wxWindow* top_window) {
    wxString url;
    if (block) {
        url = **static_cast<const wxString**>(block);
        std::free(block);
    }
    wxString version;
    if (std::unique_ptr<wxInputStream> stream = ReadHttpURL(url)) {
        version = CreateXmlFromInputStream(stream.get());
    }
    if (!top_window) return;
    auto event = std::make_unique<wxCommandEvent>(wxEVT_CHECK_FOR_UPDATE, 0);
    event->SetString(version);
    top_window->GetEventHandler()->QueueEvent(event.release());
}

std::unique_ptr<wxInputStream> ReadHttpURL(const wxString& url) {
    // libcurl would take an address without a scheme for http; only a named one is used.
    const wxString scheme = url.BeforeFirst(':').Lower();
    if ((scheme != "http" && scheme != "https") || !CurlReady()) return nullptr;
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) return nullptr;
    CURL* c = curl.get();
    wxMemoryOutputStream body;
    const wxScopedCharBuffer address = url.utf8_str();
    const bool set =
        curl_easy_setopt(c, CURLOPT_URL, address.data()) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs) == CURLE_OK &&
        // Signals are process-wide; the check may run on a worker thread.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
        // Refused at once when the server announces a larger body; otherwise WriteBody stops.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t{kMaxBodyBytes}) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &body) == CURLE_OK;
    if (!set || curl_easy_perform(c) != CURLE_OK) return nullptr;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299 || body.GetLength() == 0) return nullptr;
    return std::make_unique<wxMemoryInputStream>(body);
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
