// A data-view list whose rows live in plain vectors behind a virtual list model, so that
// filling tens of thousands of rows stays linear. A row either holds its cells or refers
// to a source whose provider makes them when the view paints them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include <wx/clntdata.h>
#include <wx/dataview.h>

#include "window/base/rk_data_view_cell_provider.h"

class RkDataViewListModel;

/// One cell handed to RkDataViewListCtrl::AppendRow: a toggle, a bitmap, a text or an icon text.
/// It refers to its value only for the duration of the call.
class RkDataViewCell {
public:
    enum class Kind { kToggle, kBitmap, kText, kIconText };

    RkDataViewCell(bool value) : kind_(Kind::kToggle), toggle_(value) {}
    RkDataViewCell(const wxBitmap& value) : kind_(Kind::kBitmap), value_(&value) {}
    RkDataViewCell(const wxString& value) : kind_(Kind::kText), value_(&value) {}
    /// A text that the list may take over instead of copying.
    RkDataViewCell(wxString&& value) : kind_(Kind::kText), value_(&value), movable_(&value) {}
    RkDataViewCell(const wxDataViewIconText& value) : kind_(Kind::kIconText), value_(&value) {}
    // A bare C string would otherwise turn into a toggle.
    RkDataViewCell(const char*) = delete;
    RkDataViewCell(const wchar_t*) = delete;

    Kind kind() const { return kind_; }
    bool toggle() const { return toggle_; }
    const wxBitmap& bitmap() const { return *static_cast<const wxBitmap*>(value_); }
    const wxString& text() const { return *static_cast<const wxString*>(value_); }
    wxString* movable_text() const { return movable_; }
    const wxDataViewIconText& icon_text() const {
        return *static_cast<const wxDataViewIconText*>(value_);
    }

private:
    Kind kind_;
    bool toggle_ = false;
    const void* value_ = nullptr;
    wxString* movable_ = nullptr;
};

/// The program's list control: the members of wxDataViewListCtrl that the windows use,
/// over a model that owns every row's cells or source reference, check state and record,
/// plus batched appends.
class RkDataViewListCtrl : public wxDataViewCtrl {
public:
    RkDataViewListCtrl();
    RkDataViewListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxDV_ROW_LINES,
                       const wxValidator& validator = wxDefaultValidator);
    ~RkDataViewListCtrl() override;

    /// Two-step creation, as for the toolkit's controls.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDV_ROW_LINES,
                const wxValidator& validator = wxDefaultValidator);

    /// Appends a check-box column; its model column is the next free one.
    wxDataViewColumn* AppendToggleColumn(const wxString& label,
                                         wxDataViewCellMode mode = wxDATAVIEW_CELL_ACTIVATABLE,
                                         int width = -1, wxAlignment align = wxALIGN_LEFT,
                                         int flags = wxDATAVIEW_COL_RESIZABLE);
    /// Appends a bitmap column.
    wxDataViewColumn* AppendBitmapColumn(const wxString& label,
                                         wxDataViewCellMode mode = wxDATAVIEW_CELL_INERT,
                                         int width = -1, wxAlignment align = wxALIGN_CENTER,
                                         int flags = wxDATAVIEW_COL_RESIZABLE);
    /// Appends a text column.
    wxDataViewColumn* AppendTextColumn(const wxString& label,
                                       wxDataViewCellMode mode = wxDATAVIEW_CELL_INERT,
                                       int width = -1, wxAlignment align = wxALIGN_LEFT,
                                       int flags = wxDATAVIEW_COL_RESIZABLE);
    /// Appends an icon-and-text column.
    wxDataViewColumn* AppendIconTextColumn(const wxString& label,
                                           wxDataViewCellMode mode = wxDATAVIEW_CELL_INERT,
                                           int width = -1, wxAlignment align = wxALIGN_LEFT,
                                           int flags = wxDATAVIEW_COL_RESIZABLE);

    /// Appends a row of values in column order (bool, wxBitmap, wxString, wxDataViewIconText);
    /// the list owns `data` and deletes it with the row.
    void AppendItem(const wxVector<wxVariant>& values, wxClientData* data = nullptr);
    /// The same without variants: one cell per column, in column order.
    void AppendRow(std::initializer_list<RkDataViewCell> cells, wxClientData* data = nullptr);
    /// Appends a row that refers to `ref`: `provider` makes its cells when they are shown and
    /// its record when it is first asked for. The first toggle column starts as `checked`.
    void AppendSourceRow(const std::shared_ptr<const RkDataViewCellProvider>& provider,
                         const RkDataViewRowRef& ref, bool checked = false);
    /// Deletes one row and its record.
    void DeleteItem(unsigned row);
    /// Deletes every row and every record.
    void DeleteAllItems();
    /// Number of rows.
    int GetItemCount() const;
    /// Makes room for `rows` rows in all, so that a large fill allocates once; `values`:
    /// the new rows hold their own cells (false: they are source-backed).
    void Reserve(size_t rows, bool values = true);

    /// While a batch is open, appends and deletions are shown by one model reset at its end.
    void BeginBatch();
    /// Closes a batch; the outermost one resets the model once.
    void EndBatch();
    /// Keeps a batch open for its own lifetime.
    class Batch {
    public:
        explicit Batch(RkDataViewListCtrl* list) : list_(list) { list_->BeginBatch(); }
        ~Batch() { list_->EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RkDataViewListCtrl* list_;
    };

    /// Sets one cell and tells the view (which then raises the value-changed event).
    void SetValue(const wxVariant& value, unsigned row, unsigned col);
    /// Reads one cell as a variant, as it is held.
    void GetValue(wxVariant& value, unsigned row, unsigned col) const;
    /// Sets a text cell and tells the view.
    void SetTextValue(const wxString& value, unsigned row, unsigned col);
    /// A text cell's value; the empty text for a row or column out of range or of another kind.
    wxString GetTextValue(unsigned row, unsigned col) const;
    /// Sets a toggle cell and tells the view.
    void SetToggleValue(bool value, unsigned row, unsigned col);
    /// A toggle cell's value; false out of range.
    bool GetToggleValue(unsigned row, unsigned col) const;
    /// Sets the toggle cell of `col` in every row to `value`; unlike SetToggleValue it
    /// tells the view (which raises value-changed events) about the rows on screen only.
    /// Returns whether any cell changed.
    bool SetAllToggleValues(bool value, unsigned col);
    /// Inverts the toggle cell of `col` in every row, as SetAllToggleValues does.
    bool InvertAllToggleValues(unsigned col);
    /// A bitmap cell's value; a null bitmap out of range.
    wxBitmap GetBitmapValue(unsigned row, unsigned col) const;

    /// The row of an item; wxNOT_FOUND for an invalid item.
    int ItemToRow(const wxDataViewItem& item) const;
    /// The item of a row; an invalid item for wxNOT_FOUND.
    wxDataViewItem RowToItem(int row) const;
    /// The selected row of a single-selection list, or wxNOT_FOUND.
    int GetSelectedRow() const { return ItemToRow(GetSelection()); }
    /// Selects one row.
    void SelectRow(unsigned row) { Select(RowToItem(row)); }
    /// Whether a row is selected.
    bool IsRowSelected(unsigned row) const { return IsSelected(RowToItem(row)); }

    /// The record of a row (owned by the list), or null.
    wxClientData* GetRowData(unsigned row) const;
    /// The record of an item (owned by the list), or null.
    wxClientData* GetItemData(const wxDataViewItem& item) const;
    /// Replaces the record of a row, deleting the old one.
    void SetRowData(unsigned row, wxClientData* data);

    /// The provider of a source-backed row; null for a row that holds its values.
    const RkDataViewCellProvider* GetRowProvider(unsigned row) const;
    /// The shared provider of a source-backed row, to keep it beyond the row; null otherwise.
    std::shared_ptr<const RkDataViewCellProvider> GetRowProviderShared(unsigned row) const;
    /// What a source-backed row refers to; an empty reference for any other row.
    RkDataViewRowRef GetRowRef(unsigned row) const;

    /// The model behind the list.
    RkDataViewListModel* GetStore() const { return model_; }

    /// Puts back the selection as it was before the event being handled changed it (GTK
    /// selects the row under a right press before it reports the press), without raising
    /// selection events; does nothing when the selection did not change since.
    void RkRestoreSettledSelection();

private:
    void Init();
    // Tells the view that column `col` of the rows on screen changed.
    void NotifyShownRows(unsigned col);
    void OnSelectionChanged(wxDataViewEvent& event);
    wxDataViewColumn* AddColumn(const wxString& label, wxDataViewRenderer* renderer, int kind,
                                int width, wxAlignment align, int flags);

    RkDataViewListModel* model_ = nullptr;
    // The selection as of the last time the event loop was idle, and whether it has
    // changed since.
    wxDataViewItemArray settled_selection_;
    bool settle_pending_ = false;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(RkDataViewListCtrl);
};

/// The model of RkDataViewListCtrl. Per row: its source reference (or the slot of its own
/// cells in the column vectors), one byte per toggle column and its record, made on demand
/// for source-backed rows.
class RkDataViewListModel : public wxDataViewVirtualListModel {
public:
    RkDataViewListModel();
    ~RkDataViewListModel() override;

    /// Adds a column of the given kind (RkDataViewCell::Kind as int).
    void AddColumn(int kind);
    /// Appends a row; tells the view unless a batch is open.
    void AppendRow(std::initializer_list<RkDataViewCell> cells, wxClientData* data);
    /// Appends a row from variants.
    void AppendVariants(const wxVector<wxVariant>& values, wxClientData* data);
    /// Appends a source-backed row.
    void AppendSourceRow(const std::shared_ptr<const RkDataViewCellProvider>& provider,
                         const RkDataViewRowRef& ref, bool checked);
    /// Deletes one row.
    void DeleteRow(unsigned row);
    /// Deletes every row.
    void Clear();
    /// Makes room for `rows` rows, with value slots for the new ones when `values`.
    void Reserve(size_t rows, bool values);
    /// Number of rows held (also while a batch is open).
    unsigned RowCount() const { return static_cast<unsigned>(rows_.size()); }

    void BeginBatch() { ++batch_depth_; }
    void EndBatch();

    /// A cell as it is held; GetValueByRow gives what the view shows (texts on one line).
    void GetCellValue(wxVariant& variant, unsigned row, unsigned col) const;
    bool GetToggle(unsigned row, unsigned col) const;
    /// Sets (or, with `invert`, inverts) every row's toggle of `col`, telling no one;
    /// returns whether any changed.
    bool SetAllToggles(unsigned col, bool value, bool invert);
    wxString GetText(unsigned row, unsigned col) const;
    wxBitmap GetBitmap(unsigned row, unsigned col) const;
    wxClientData* GetData(unsigned row) const;
    void SetData(unsigned row, wxClientData* data);
    const RkDataViewCellProvider* GetProvider(unsigned row) const;
    std::shared_ptr<const RkDataViewCellProvider> GetProviderShared(unsigned row) const;
    RkDataViewRowRef GetRef(unsigned row) const;
    /// Tells the view that a cell changed, unless a batch is open.
    void NotifyValueChanged(unsigned row, unsigned col);

    unsigned int GetColumnCount() const override;
    wxString GetColumnType(unsigned int col) const override;
    void GetValueByRow(wxVariant& variant, unsigned int row, unsigned int col) const override;
    bool SetValueByRow(const wxVariant& variant, unsigned int row, unsigned int col) override;

private:
    struct Column;
    // A row's source (provider > 0: providers_[provider - 1]) or, for provider 0, the slot
    // of its cells in the columns' value vectors (kept in aux).
    struct Row {
        const void* item;
        std::uint32_t aux;
        std::uint32_t provider;
    };

    bool Valid(unsigned row, unsigned col) const;
    void Appended();
    std::uint32_t NewValueSlot();
    std::uint32_t ProviderIndex(const std::shared_ptr<const RkDataViewCellProvider>& provider);
    // Gives a source-backed row cells of its own, so that one of them can be set.
    void Materialize(unsigned row);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<std::shared_ptr<const RkDataViewCellProvider>> providers_;
    // Records of source-backed rows are made when first asked for.
    mutable std::vector<std::unique_ptr<wxClientData>> data_;
    std::uint32_t value_slots_ = 0;
    int batch_depth_ = 0;
    bool batch_dirty_ = false;
};
