// The web entries of option.cfg (help, support, update and download addresses) and the
// update check that asks the product's site for the version it publishes.
#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

class wxWindow;

class wxInputStream;

/// The answer of an update check: a wxCommandEvent with id 0 whose string is the version
/// published for this product, or empty when the check failed or found none.
wxDECLARE_EVENT(wxEVT_CHECK_FOR_UPDATE, wxCommandEvent);

/// The six entries of option.cfg by position; read afresh by each user, nothing cached.
class DomainOption {
public:
    /// Reads the entries of the file at `path`; entries that cannot be read stay empty.
    explicit DomainOption(const wxString& path);
    /// Every entry empty; reads nothing.
    DomainOption();
    virtual ~DomainOption() = default;

    /// Keeps `path` and reads the entries of that file.
    DomainOption& SetFilePath(const wxString& path);
    /// Reads the entries; true when all six were read.
    bool init();
    /// True when the file exists, parses as XML into document_ and has a root element.
    bool CheckIntegrity();
    /// Runs the update check for update_url_ on the calling thread and returns once the
    /// answer is queued to the application's top window. GUI thread only: looking the top
    /// window up reads lists that only the GUI thread may touch.
    void StartCheckVersionNoForUpdate();
    /// The same for a worker thread: the answer goes to `top_window`, which the GUI thread
    /// looked up before the worker started and which must outlive the check (null: nothing
    /// is queued).
    void StartCheckVersionNoForUpdate(wxWindow* top_window);

    wxString file_path_;
    wxXmlDocument document_;
    wxString help_url_;      ///< entry 1: the help page
    wxString entry_2_;       ///< entry 2: read and kept, unused
    wxString support_url_;   ///< entry 3: the support page
    wxString entry_4_;       ///< entry 4: read and kept, unused
    wxString update_url_;    ///< entry 5 + "-update.xml": the update document
    wxString download_url_;  ///< entry 6: the download page
};

/// The most a published version may hold; a longer one is cut to this many characters.
inline constexpr size_t kMaxPublishedVersionLength = 32;

/// Performs the update check. `block` is a malloc'ed block holding one pointer to the
/// address text; it is freed first. Queues the answer event to `top_window`, or nothing
/// when it is null.
void DoGetVersionNoForUpdate(void* block, wxWindow* top_window);
/// Fetches `url` (http or https only, bounded in time and size) and gives its body as a
/// stream, or null when the fetch failed or the server answered with an error.
std::unique_ptr<wxInputStream> ReadHttpURL(const wxString& url);
/// Parses `stream` as an XML document and gives the version published for this product,
/// cut to kMaxPublishedVersionLength; empty when it does not parse or names none.
wxString CreateXmlFromInputStream(wxInputStream* stream);
/// The version for `alias` in `document`: in each child of the root, the value of the
/// attribute that follows the first attribute whose value is `alias`; the last such wins.
wxString GetVersionNo(const wxXmlDocument* document, const wxString& alias);
