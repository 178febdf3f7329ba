// The web entries of option.cfg (help, support, update and download addresses) and the
// update check that asks the product's site for the version it publishes.
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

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
    /// answer is queued to the application's top window.
    void StartCheckVersionNoForUpdate();

    wxString file_path_;
    wxXmlDocument document_;
    wxString help_url_;      ///< entry 1: the help page
    wxString entry_2_;       ///< entry 2: read and kept, unused
    wxString support_url_;   ///< entry 3: the support page
    wxString entry_4_;       ///< entry 4: read and kept, unused
    wxString update_url_;    ///< entry 5 + "-update.xml": the update document
    wxString download_url_;  ///< entry 6: the download page
};
