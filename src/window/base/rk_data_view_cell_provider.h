// Rows of a large list that refer to their source instead of holding their cells: the
// list asks a provider for a cell only when the view paints it.
#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/clntdata.h>
#include <wx/string.h>

/// What a source-backed row refers to: an item its provider knows, and a number of the
/// provider's own (a group, a kind). The list never looks inside either.
struct RkDataViewRowRef {
    const void* item = nullptr;
    std::uint32_t aux = 0;
};

/// Makes the cells and the record of source-backed rows when they are asked for. Its answers
/// must not change while rows refer to it: the list may keep what is on screen.
class RkDataViewCellProvider {
public:
    virtual ~RkDataViewCellProvider();

    /// The text of column `col` (a text or icon-text column) of the row `ref`.
    virtual wxString GetText(const RkDataViewRowRef& ref, unsigned col) const = 0;
    /// The bitmap of column `col` (a bitmap column); a null bitmap unless overridden.
    virtual wxBitmap GetBitmap(const RkDataViewRowRef& ref, unsigned col) const;
    /// A new record for the row, which the list then owns; none unless overridden.
    virtual wxClientData* MakeRowData(const RkDataViewRowRef& ref) const;
};
