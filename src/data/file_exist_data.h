// The question an export run puts to the GUI when a target exists, and its answer.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "data/option_config.h"

/// Lives on the worker's stack for one hand-off; the GUI writes `answer` while the
/// worker waits.
class FileExistData {
public:
    FileExistData() = default;
    explicit FileExistData(const wxString& target) : path(target) {}
    virtual ~FileExistData() = default;

    /// The full path of the existing target.
    wxString path;
    /// A CopyRule: 1 Rename, 2 Replace, 3 Skip. Skip until the GUI answers, so that an
    /// unanswered question never overwrites anything.
    int32_t answer = Skip;
};
