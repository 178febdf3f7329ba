// What the list benchmarks share: reading a device's list file, and the precomputed floor,
// a bare virtual-model list that paints texts made before the clock starts.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <plist/plist.h>
#include <wx/bitmap.h>
#include <wx/dataview.h>
#include <wx/string.h>

#include "data/public_list_view_data.h"
#include "window/client/content_list_fill.h"

namespace list_bench {

/// A property-list file as a tree (null when it does not parse); the caller frees it.
inline plist_t ReadList(const char* file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plist_t node = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &node);
    return node;
}

/// One content row with every text of its own.
struct FloorRow {
    bool checked = false;
    wxBitmap icon;
    wxString cells[6];  ///< title, time, size, genre, artist, album
    std::unique_ptr<PublicListViewData> record;
};

/// The rows of a music dictionary with their texts, as the program shows them.
inline std::vector<FloorRow> PrecomputedRows(plist_t music, const wxBitmap& icon) {
    std::vector<FloorRow> rows;
    for (content_fill::ContentRow& r : content_fill::ContentRows(music, 1)) {
        FloorRow row;
        row.icon = icon;
        wxString* texts[] = {&r.title, &r.time, &r.size_text, &r.genre, &r.artist, &r.album};
        for (int i = 0; i < 6; ++i) row.cells[i].swap(*texts[i]);  // no move in wx 3.2
        rows.push_back(std::move(row));
    }
    return rows;
}

/// Eight columns over `rows`, all of them or those at the indices `shown` (when set).
class PrecomputedModel : public wxDataViewVirtualListModel {
public:
    std::vector<FloorRow>* rows = nullptr;
    const std::vector<size_t>* shown = nullptr;

    FloorRow& Row(unsigned int row) const { return (*rows)[shown ? (*shown)[row] : row]; }
    unsigned int GetColumnCount() const override { return 8; }
    wxString GetColumnType(unsigned int col) const override {
        return col == 0 ? "bool" : col == 1 ? "wxBitmap" : "string";
    }
    void GetValueByRow(wxVariant& v, unsigned int row, unsigned int col) const override {
        const FloorRow& r = Row(row);
        if (col == 0)
            v = r.checked;
        else if (col == 1)
            v << r.icon;
        else
            v = r.cells[col - 2];
    }
    bool SetValueByRow(const wxVariant&, unsigned int, unsigned int) override { return false; }
};

}  // namespace list_bench
