// What an export run did, counted by the worker and reported at its end.
#pragma once

#include <wx/string.h>

/// The counts of one run; every item ends as exported, skipped or failed.
struct ExportResult {
    int exported = 0;
    int skipped = 0;
    int failed = 0;
    /// Why the first failed item failed, for the end-of-run message; empty when none failed.
    wxString first_failure;
};
