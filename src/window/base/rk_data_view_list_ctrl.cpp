// Rows live in plain vectors; the view asks for the cells it paints, so a fill costs one
// model reset however many rows it appends, and a source-backed row costs a reference,
// its check bytes and a record slot until it is shown.
#include "window/base/rk_data_view_list_ctrl.h"

#include <algorithm>
#include <utility>

#include "util/rk_string_helper.h"

using Kind = RkDataViewCell::Kind;

// One column: the check bytes of every row (toggle columns), or the cells of the rows that
// hold their values, indexed by their value slot.
struct RkDataViewListModel::Column {
    // Picks which of the four vectors below this column uses; the other three stay empty. The
    // element type is fixed when the column is added.
    Kind kind;
    // Indexed by row, while the three value vectors are indexed by slot. These are chars because
    // vector<bool> has no real elements for the char reference in SetAllToggles to bind to.
    std::vector<char> toggles;
    std::vector<wxBitmap> bitmaps;
    std::vector<wxString> texts;
    std::vector<wxDataViewIconText> icon_texts;

    bool IsToggle() const { return kind == Kind::kToggle; }

    // Grows the vector in use by one empty cell. For a toggle column that is one more row, for the
    // others one more value slot, so the caller must move the row count or the slot count along
    // with it.
    void PushDefault() {
        switch (kind) {
        case Kind::kToggle: toggles.push_back(0); break;
        case Kind::kBitmap: bitmaps.emplace_back(); break;
        case Kind::kText: texts.emplace_back(); break;
        case Kind::kIconText: icon_texts.emplace_back(); break;
        }
    }
    void Clear() {
        // swap, not clear(): a refill of a smaller list should give the memory back
        std::vector<char>().swap(toggles);
        std::vector<wxBitmap>().swap(bitmaps);
        std::vector<wxString>().swap(texts);
        std::vector<wxDataViewIconText>().swap(icon_texts);
    }
    // Stores a cell given for this column in a new value slot (toggles: a new row); a cell
    // of another kind leaves the default.
    void Push(const RkDataViewCell& cell) {
        // Something must be pushed even for a mismatch: a skipped cell would leave this column one
        // shorter than its neighbours and shift the rows that follow. A text given for a toggle
        // column thus becomes an unchecked box.
        if (cell.kind() != kind) {
            PushDefault();
            return;
        }
        switch (kind) {
        case Kind::kToggle: toggles.push_back(cell.toggle() ? 1 : 0); break;
        case Kind::kBitmap: bitmaps.push_back(cell.bitmap()); break;
        case Kind::kText:
            // wxString (wx 3.2) has no move constructor: std::move would copy the text.
            texts.emplace_back();
            // Swapping with the empty text just appended takes over the caller's buffer and leaves
            // the caller's string empty. A text given by const reference has no movable pointer
            // and is copied.
            if (cell.movable_text() != nullptr)
                texts.back().swap(*cell.movable_text());
            else
                texts.back() = cell.text();
            break;
        case Kind::kIconText: icon_texts.push_back(cell.icon_text()); break;
        }
    }
    // Sets a toggle of `row`, or the cell in value slot `slot`, from a variant.
    void Set(unsigned row, std::uint32_t slot, const wxVariant& value) {
        // The type name is compared before the variant is read, so a variant of another type
        // stores the default and nothing is converted: the string "1" set on a toggle column gives
        // 0, and a bool set on a text column gives an empty text.
        switch (kind) {
        case Kind::kToggle: toggles[row] = value.GetType() == "bool" && value.GetBool(); break;
        case Kind::kBitmap: {
            wxBitmap bitmap;
            if (value.GetType() == "wxBitmap") bitmap << value;
            bitmaps[slot] = bitmap;
            break;
        }
        case Kind::kText:
            texts[slot] = value.GetType() == "string" ? value.GetString() : wxString();
            break;
        case Kind::kIconText: {
            wxDataViewIconText icon_text;
            if (value.GetType() == "wxDataViewIconText") icon_text << value;
            icon_texts[slot] = icon_text;
            break;
        }
        }
    }
};

// ---------------------------------------------------------------------------

RkDataViewListModel::RkDataViewListModel() : wxDataViewVirtualListModel(0) {}

// Defined here because the header only declares Column; destroying the vector of columns needs the
// complete type.
RkDataViewListModel::~RkDataViewListModel() = default;

// A column may be added after rows exist, so it is filled up to the length its index requires.
// With 3 rows of which 1 is source-backed, and so 2 value slots, a toggle column starts with 3
// bytes and a text column with 2 cells.
void RkDataViewListModel::AddColumn(int kind) {
    Column column{static_cast<Kind>(kind), {}, {}, {}, {}};
    const size_t count = column.IsToggle() ? rows_.size() : value_slots_;
    for (size_t i = 0; i < count; ++i) column.PushDefault();
    columns_.push_back(std::move(column));
}

// To be called last, when the row is complete in rows_, data_ and the toggle columns, since the
// view may ask for its cells as soon as it hears of it. In a batch the base model's own row count
// lags behind rows_ until the closing reset.
void RkDataViewListModel::Appended() {
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        RowAppended();
}

// Keeps the rule that each value vector is exactly value_slots_ long. With 4 slots in use the
// vectors grow to 5 cells and the result is 4, the index of the new cell.
std::uint32_t RkDataViewListModel::NewValueSlot() {
    for (Column& column : columns_)
        if (!column.IsToggle()) column.PushDefault();
    return value_slots_++;
}

// Takes ownership of the record. A short list of cells is filled up with defaults and surplus
// cells are ignored, so the columns stay equally long whatever the caller passes.
void RkDataViewListModel::AppendRow(std::initializer_list<RkDataViewCell> cells,
                                    wxClientData* data) {
    auto cell = cells.begin();
    for (Column& column : columns_) {
        if (cell != cells.end())
            column.Push(*cell++);
        else
            column.PushDefault();
    }
    // The loop above has already pushed one cell per value column, at index value_slots_, so the
    // counter is advanced here by hand; NewValueSlot would push a second set of cells.
    rows_.push_back(Row{nullptr, value_slots_++, 0});
    data_.emplace_back(data);
    Appended();
}

void RkDataViewListModel::AppendVariants(const wxVector<wxVariant>& values, wxClientData* data) {
    // Taken before the row is pushed, so it is the index of the toggle bytes and of the Row added
    // below.
    const auto row = static_cast<unsigned>(rows_.size());
    for (Column& column : columns_)
        if (column.IsToggle()) column.PushDefault();
    const std::uint32_t slot = NewValueSlot();
    rows_.push_back(Row{nullptr, slot, 0});
    data_.emplace_back(data);
    // The row already holds defaults in all its columns, so values are simply written over them;
    // columns without a value keep the default and surplus values are dropped.
    for (size_t col = 0; col < columns_.size() && col < values.size(); ++col)
        columns_[col].Set(row, slot, values[col]);
    Appended();
}

// Returns the position plus one, because 0 in Row::provider marks a row that holds its own cells.
// The first provider gets 1. Rows appended with providers A, B, A make three entries, which costs
// a little space but still resolves correctly.
std::uint32_t RkDataViewListModel::ProviderIndex(
    const std::shared_ptr<const RkDataViewCellProvider>& provider) {
    // A fill appends its rows with one provider: looking at the last one is enough.
    if (providers_.empty() || providers_.back() != provider) providers_.push_back(provider);
    return static_cast<std::uint32_t>(providers_.size());
}

void RkDataViewListModel::AppendSourceRow(
    const std::shared_ptr<const RkDataViewCellProvider>& provider, const RkDataViewRowRef& ref,
    bool checked) {
    // Without a provider there is nobody to ask for cells, so the row becomes an ordinary one with
    // default cells and no record.
    if (!provider) {
        AppendRow({}, nullptr);
        return;
    }
    bool first_toggle = true;
    for (Column& column : columns_) {
        if (!column.IsToggle()) continue;
        // With two toggle columns and `checked` set, the first gets 1 and the second 0. Toggles
        // are stored even for source-backed rows, since the provider has no say in them.
        column.toggles.push_back(first_toggle && checked ? 1 : 0);
        first_toggle = false;
    }
    // No value slot is taken and the value columns do not grow. Here aux is the provider's own
    // number, not a slot; code reading aux must look at the provider field first.
    rows_.push_back(Row{ref.item, ref.aux, ProviderIndex(provider)});
    data_.emplace_back();
    Appended();
}

// Value vectors are left alone because rows reach their cells through the slot in aux. With rows
// in slots 0, 1, 2, deleting row 1 leaves slots 0 and 2, both still right; erasing the cell would
// make slot 2 point past its text. The toggles, rows_ and data_ go by row and must be erased
// together.
void RkDataViewListModel::DeleteRow(unsigned row) {
    if (row >= rows_.size()) return;
    // A row's value slot stays unused until the list is cleared.
    for (Column& column : columns_)
        if (column.IsToggle()) column.toggles.erase(column.toggles.begin() + row);
    rows_.erase(rows_.begin() + row);
    data_.erase(data_.begin() + row);
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        RowDeleted(row);
}

// Empties the rows but keeps the columns and their kinds, so the list can be refilled at once. It
// also drops the model's references to its providers, which deleting single rows does not do.
void RkDataViewListModel::Clear() {
    for (Column& column : columns_) column.Clear();
    std::vector<Row>().swap(rows_);
    std::vector<std::unique_ptr<wxClientData>>().swap(data_);
    providers_.clear();
    // Must go with the emptied columns: the next slot number has to equal the length of the value
    // vectors.
    value_slots_ = 0;
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        Reset(0);
}

void RkDataViewListModel::Reserve(size_t rows, bool values) {
    // Value vectors may be longer than the number of rows that use them, or shorter when rows are
    // source-backed, so room is counted from the slots in use. With 100 rows, 40 slots and a
    // request for 1000 rows, this gives 40 + 900 = 940. A request below the present row count adds
    // nothing.
    const size_t slots = value_slots_ + (rows > rows_.size() ? rows - rows_.size() : 0);
    for (Column& column : columns_) {
        switch (column.kind) {
        case Kind::kToggle: column.toggles.reserve(rows); break;
        // A vector of wxString that grows copies every text (no move constructor in wx 3.2).
        case Kind::kBitmap:
            if (values) column.bitmaps.reserve(slots);
            break;
        case Kind::kText:
            if (values) column.texts.reserve(slots);
            break;
        case Kind::kIconText:
            if (values) column.icon_texts.reserve(slots);
            break;
        }
    }
    rows_.reserve(rows);
    data_.reserve(rows);
}

// A call without an open batch is ignored, which keeps the depth from going negative. Inner
// batches only count down, and a batch in which nothing changed causes no reset, so the view keeps
// its state.
void RkDataViewListModel::EndBatch() {
    if (batch_depth_ == 0) return;
    if (--batch_depth_ == 0 && batch_dirty_) {
        batch_dirty_ = false;
        // Hands the base model the true row count, which it was not told of while the batch was
        // open.
        Reset(RowCount());
    }
}

bool RkDataViewListModel::Valid(unsigned row, unsigned col) const {
    return row < rows_.size() && col < columns_.size();
}

// Copies what the provider gives for each value column into a new slot and cuts the row loose from
// its source. Afterwards GetProvider and GetRef answer null and an empty reference for this row.
// Rows that already hold their cells are left as they are.
void RkDataViewListModel::Materialize(unsigned row) {
    Row& r = rows_[row];
    if (r.provider == 0) return;
    const RkDataViewCellProvider& provider = *providers_[r.provider - 1];
    // A copy, because the row's own item and aux are overwritten at the end.
    const RkDataViewRowRef ref{r.item, r.aux};
    // The record must outlive the reference it would be made from.
    if (!data_[row]) data_[row].reset(provider.MakeRowData(ref));
    // Must come before the loop, which assigns to the cells at this index. The toggles are not
    // touched, as they already belong to the row.
    const std::uint32_t slot = NewValueSlot();
    for (unsigned col = 0; col < columns_.size(); ++col) {
        Column& column = columns_[col];
        switch (column.kind) {
        case Kind::kToggle: break;
        case Kind::kBitmap: column.bitmaps[slot] = provider.GetBitmap(ref, col); break;
        case Kind::kText: column.texts[slot] = provider.GetText(ref, col); break;
        case Kind::kIconText:
            column.icon_texts[slot] = wxDataViewIconText(provider.GetText(ref, col));
            break;
        }
    }
    // Done last: from here on aux means the slot, and readers go to the columns instead of the
    // provider.
    r = Row{nullptr, slot, 0};
}

bool RkDataViewListModel::GetToggle(unsigned row, unsigned col) const {
    return Valid(row, col) && columns_[col].IsToggle() && columns_[col].toggles[row];
}

// With `invert` the `value` argument is not used. Toggles 1, 0, 1 become 1, 1, 1 for true and 0,
// 1, 0 when inverted. An empty list, or a column that is not a toggle column, reports no change.
bool RkDataViewListModel::SetAllToggles(unsigned col, bool value, bool invert) {
    if (col >= columns_.size() || !columns_[col].IsToggle()) return false;
    bool changed = false;
    for (char& toggle : columns_[col].toggles) {
        // Both branches give 0 or 1, the same two values the other writers store, so comparing
        // bytes is enough to detect a change.
        const char next = invert ? !toggle : value;
        changed |= next != toggle;
        toggle = next;
    }
    return changed;
}

// Gives the text with its line breaks, unlike GetValueByRow. For a source-backed row the provider
// is asked on each call and the answer is not kept.
wxString RkDataViewListModel::GetText(unsigned row, unsigned col) const {
    if (!Valid(row, col)) return wxString();
    const Column& column = columns_[col];
    if (column.kind != Kind::kText && column.kind != Kind::kIconText) return wxString();
    const Row& r = rows_[row];
    if (r.provider != 0) return providers_[r.provider - 1]->GetText({r.item, r.aux}, col);
    if (column.kind == Kind::kText) return column.texts[r.aux];
    return column.icon_texts[r.aux].GetText();
}

wxBitmap RkDataViewListModel::GetBitmap(unsigned row, unsigned col) const {
    if (!Valid(row, col) || columns_[col].kind != Kind::kBitmap) return wxBitmap();
    const Row& r = rows_[row];
    if (r.provider != 0) return providers_[r.provider - 1]->GetBitmap({r.item, r.aux}, col);
    return columns_[col].bitmaps[r.aux];
}

// Const for callers, yet it stores the record it makes, so later calls return the same object. A
// provider that makes no record is asked again each time. The pointer is good until the row is
// deleted or its record replaced.
wxClientData* RkDataViewListModel::GetData(unsigned row) const {
    if (row >= rows_.size()) return nullptr;
    const Row& r = rows_[row];
    if (!data_[row] && r.provider != 0)
        data_[row].reset(providers_[r.provider - 1]->MakeRowData({r.item, r.aux}));
    return data_[row].get();
}

// Takes ownership in both branches; for a row out of range the record is deleted at once, so the
// caller must not use it afterwards. Setting null on a source-backed row makes the next GetData
// ask the provider for a new record.
void RkDataViewListModel::SetData(unsigned row, wxClientData* data) {
    if (row < rows_.size())
        data_[row].reset(data);
    else
        delete data;
}

// The bare pointer does not keep the provider alive; Clear may destroy it. Callers that need it
// longer use GetProviderShared.
const RkDataViewCellProvider* RkDataViewListModel::GetProvider(unsigned row) const {
    if (row >= rows_.size() || rows_[row].provider == 0) return nullptr;
    return providers_[rows_[row].provider - 1].get();
}

std::shared_ptr<const RkDataViewCellProvider> RkDataViewListModel::GetProviderShared(
    unsigned row) const {
    if (row >= rows_.size() || rows_[row].provider == 0) return nullptr;
    return providers_[rows_[row].provider - 1];
}

RkDataViewRowRef RkDataViewListModel::GetRef(unsigned row) const {
    if (row >= rows_.size() || rows_[row].provider == 0) return {};
    return {rows_[row].item, rows_[row].aux};
}

// In a batch the row and column are dropped, because the closing reset makes the view read its
// cells afresh.
void RkDataViewListModel::NotifyValueChanged(unsigned row, unsigned col) {
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        RowValueChanged(row, col);
}

unsigned int RkDataViewListModel::GetColumnCount() const {
    return static_cast<unsigned int>(columns_.size());
}

// These names must agree with the ones given to the renderers in the Append...Column methods and
// with those compared in Column::Set; a renamed type would make edits store defaults.
wxString RkDataViewListModel::GetColumnType(unsigned int col) const {
    if (col >= columns_.size()) return "string";
    switch (columns_[col].kind) {
    case Kind::kToggle: return "bool";
    case Kind::kBitmap: return "wxBitmap";
    case Kind::kText: return "string";
    case Kind::kIconText: return "wxDataViewIconText";
    }
    return "string";
}

void RkDataViewListModel::GetCellValue(wxVariant& variant, unsigned row, unsigned col) const {
    if (!Valid(row, col)) {
        variant.MakeNull();
        return;
    }
    const Column& column = columns_[col];
    const Row& r = rows_[row];
    // Toggles are handled before the source is looked at, since they are held by the list for both
    // sorts of rows.
    if (column.IsToggle()) {
        // Without the cast the stored char would make a variant of another type than the "bool"
        // the toggle renderer expects.
        variant = static_cast<bool>(column.toggles[row]);
        return;
    }
    if (r.provider != 0) {
        const RkDataViewCellProvider& provider = *providers_[r.provider - 1];
        switch (column.kind) {
        case Kind::kToggle: break;
        case Kind::kBitmap: variant << provider.GetBitmap({r.item, r.aux}, col); break;
        case Kind::kText: variant = provider.GetText({r.item, r.aux}, col); break;
        case Kind::kIconText:
            variant << wxDataViewIconText(provider.GetText({r.item, r.aux}, col));
            break;
        }
        return;
    }
    switch (column.kind) {
    case Kind::kToggle: break;
    case Kind::kBitmap: variant << column.bitmaps[r.aux]; break;
    case Kind::kText: variant = column.texts[r.aux]; break;
    case Kind::kIconText: variant << column.icon_texts[r.aux]; break;
    }
}

void RkDataViewListModel::GetValueByRow(wxVariant& variant, unsigned int row,
                                        unsigned int col) const {
    // What the view shows is one line; the cell keeps its text for everything else.
    if (Valid(row, col) && columns_[col].kind == Kind::kText) {
        variant = RkStringHelper::MakeSingleLine(GetText(row, col));
    } else if (Valid(row, col) && columns_[col].kind == Kind::kIconText) {
        const Row& r = rows_[row];
        // A source-backed row supplies text alone, so its icon text has no icon; a row with its
        // own cells keeps the icon it was given.
        const wxDataViewIconText cell = r.provider != 0 ? wxDataViewIconText(GetText(row, col))
                                                        : columns_[col].icon_texts[r.aux];
        variant << wxDataViewIconText(RkStringHelper::MakeSingleLine(cell.GetText()),
                                      cell.GetBitmapBundle());
    } else {
        GetCellValue(variant, row, col);
    }
}

// A value of the wrong type still returns true, as Column::Set then stores the default; false
// means that the row or column does not exist.
bool RkDataViewListModel::SetValueByRow(const wxVariant& variant, unsigned int row,
                                        unsigned int col) {
    if (!Valid(row, col)) return false;
    // Checking a box leaves a source-backed row attached to its source. Setting another cell
    // cannot, as the provider would go on supplying the old value.
    if (!columns_[col].IsToggle()) Materialize(row);
    // aux is read after Materialize, so it is the new slot. For a toggle it may still be the
    // provider's number, which does no harm because Set uses the row there and ignores the slot.
    columns_[col].Set(row, rows_[row].aux, variant);
    return true;
}

// ---------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(RkDataViewListCtrl, wxDataViewCtrl);

RkDataViewListCtrl::RkDataViewListCtrl() {
    Init();
}

RkDataViewListCtrl::RkDataViewListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style,
                                       const wxValidator& validator) {
    Init();
    Create(parent, id, pos, size, style, validator);
}

RkDataViewListCtrl::~RkDataViewListCtrl() {
    // Once associated, the control's base releases the model; a list that was never
    // created (or whose creation failed) still holds the only reference.
    if (model_ != nullptr && GetModel() != model_) model_->DecRef();
    model_ = nullptr;
}

// The model starts with a reference count of one, held by this object until Create passes it on.
void RkDataViewListCtrl::Init() {
    model_ = new RkDataViewListModel;
}

// On failure the model keeps this object's reference and the destructor releases it. On success
// AssociateModel raises the count to two and the DecRef brings it back to one.
bool RkDataViewListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size, long style, const wxValidator& validator) {
    if (!wxDataViewCtrl::Create(parent, id, pos, size, style, validator)) return false;
    AssociateModel(model_);
    model_->DecRef();  // the control holds the only reference now
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &RkDataViewListCtrl::OnSelectionChanged, this);
    return true;
}

// Skip lets the window's own handlers see the event. Several changes before the deferred call runs
// share that one call, and until then settled_selection_ still holds the selection from before the
// first of them.
void RkDataViewListCtrl::OnSelectionChanged(wxDataViewEvent& event) {
    event.Skip();
    if (settle_pending_) return;
    settle_pending_ = true;
    // Runs once the toolkit has finished the input event that changed the selection.
    CallAfter([this] {
        settle_pending_ = false;
        GetSelections(settled_selection_);
    });
}

// Suppose row 2 is selected and a right press moves the selection to row 7. The event sets
// settle_pending_ while settled_selection_ still names row 2, so calling this during the press
// selects row 2 again.
void RkDataViewListCtrl::RkRestoreSettledSelection() {
    if (!settle_pending_) return;
    wxDataViewItemArray rows;
    for (const wxDataViewItem& item : settled_selection_) {
        const int row = ItemToRow(item);
        // Rows may have gone since the selection was recorded; their items are left out rather
        // than handed to the control.
        if (row >= 0 && row < GetItemCount()) rows.push_back(item);
    }
    SetSelections(rows);  // raises no selection event
}

wxDataViewColumn* RkDataViewListCtrl::AddColumn(const wxString& label, wxDataViewRenderer* renderer,
                                                int kind, int width, wxAlignment align, int flags) {
    // The model column comes first, because its index is then the column count minus one: the
    // third column added gets model column 2.
    model_->AddColumn(kind);
    auto* column =
        new wxDataViewColumn(label, renderer, model_->GetColumnCount() - 1, width, align, flags);
    return wxDataViewCtrl::AppendColumn(column) ? column : nullptr;
}

wxDataViewColumn* RkDataViewListCtrl::AppendToggleColumn(const wxString& label,
                                                         wxDataViewCellMode mode, int width,
                                                         wxAlignment align, int flags) {
    return AddColumn(label, new wxDataViewToggleRenderer("bool", mode),
                     static_cast<int>(Kind::kToggle), width, align, flags);
}

wxDataViewColumn* RkDataViewListCtrl::AppendBitmapColumn(const wxString& label,
                                                         wxDataViewCellMode mode, int width,
                                                         wxAlignment align, int flags) {
    return AddColumn(label, new wxDataViewBitmapRenderer("wxBitmap", mode),
                     static_cast<int>(Kind::kBitmap), width, align, flags);
}

wxDataViewColumn* RkDataViewListCtrl::AppendTextColumn(const wxString& label,
                                                       wxDataViewCellMode mode, int width,
                                                       wxAlignment align, int flags) {
    return AddColumn(label, new wxDataViewTextRenderer("string", mode),
                     static_cast<int>(Kind::kText), width, align, flags);
}

wxDataViewColumn* RkDataViewListCtrl::AppendIconTextColumn(const wxString& label,
                                                           wxDataViewCellMode mode, int width,
                                                           wxAlignment align, int flags) {
    return AddColumn(label, new wxDataViewIconTextRenderer("wxDataViewIconText", mode),
                     static_cast<int>(Kind::kIconText), width, align, flags);
}

void RkDataViewListCtrl::AppendItem(const wxVector<wxVariant>& values, wxClientData* data) {
    model_->AppendVariants(values, data);
}

// The cells point at the caller's values, often temporaries; the model copies or swaps them before
// this returns.
void RkDataViewListCtrl::AppendRow(std::initializer_list<RkDataViewCell> cells,
                                   wxClientData* data) {
    model_->AppendRow(cells, data);
}

void RkDataViewListCtrl::AppendSourceRow(
    const std::shared_ptr<const RkDataViewCellProvider>& provider, const RkDataViewRowRef& ref,
    bool checked) {
    model_->AppendSourceRow(provider, ref, checked);
}

void RkDataViewListCtrl::DeleteItem(unsigned row) {
    // Items stand for row positions, so a remembered one could now name a different row. Until the
    // selection settles again, a restore has nothing to put back.
    settled_selection_.clear();  // the rows after it move up
    model_->DeleteRow(row);
}

void RkDataViewListCtrl::DeleteAllItems() {
    settled_selection_.clear();
    model_->Clear();
}

// Counts the rows held by the model, so rows appended in an open batch are included before the
// view knows of them.
int RkDataViewListCtrl::GetItemCount() const {
    return static_cast<int>(model_->RowCount());
}

void RkDataViewListCtrl::Reserve(size_t rows, bool values) {
    model_->Reserve(rows, values);
}

void RkDataViewListCtrl::BeginBatch() {
    model_->BeginBatch();
}

void RkDataViewListCtrl::EndBatch() {
    model_->EndBatch();
}

// The view is told only when the cell exists; a row or column out of range is silently ignored.
void RkDataViewListCtrl::SetValue(const wxVariant& value, unsigned row, unsigned col) {
    if (model_->SetValueByRow(value, row, col)) model_->NotifyValueChanged(row, col);
}

void RkDataViewListCtrl::GetValue(wxVariant& value, unsigned row, unsigned col) const {
    model_->GetCellValue(value, row, col);
}

void RkDataViewListCtrl::SetTextValue(const wxString& value, unsigned row, unsigned col) {
    SetValue(wxVariant(value), row, col);
}

wxString RkDataViewListCtrl::GetTextValue(unsigned row, unsigned col) const {
    return model_->GetText(row, col);
}

void RkDataViewListCtrl::SetToggleValue(bool value, unsigned row, unsigned col) {
    SetValue(wxVariant(value), row, col);
}

bool RkDataViewListCtrl::GetToggleValue(unsigned row, unsigned col) const {
    return model_->GetToggle(row, col);
}

// A value-changed notice per row makes GTK look at every row and the view send an event
// for each (about 3 ms per thousand rows). The view reads a row's values when it paints it,
// so only the rows on screen need the notice; a repaint of the control alone does not
// redraw them.
bool RkDataViewListCtrl::SetAllToggleValues(bool value, unsigned col) {
    const bool changed = model_->SetAllToggles(col, value, false);
    if (changed) NotifyShownRows(col);
    return changed;
}

bool RkDataViewListCtrl::InvertAllToggleValues(unsigned col) {
    // The false is a placeholder, as inverting ignores the value.
    const bool changed = model_->SetAllToggles(col, false, true);
    if (changed) NotifyShownRows(col);
    return changed;
}

void RkDataViewListCtrl::NotifyShownRows(unsigned col) {
    const unsigned rows = model_->RowCount();
    // The whole list is the fallback for when the control cannot name a top row or a page size.
    // With 1000 rows, top row 40 and 20 rows per page, the range is 40 up to but not including 61;
    // with 50 rows it ends at 50.
    unsigned first = 0, last = rows;
    const int top = ItemToRow(GetTopItem());
    const int per_page = GetCountPerPage();
    if (top != wxNOT_FOUND && per_page > 0) {
        first = static_cast<unsigned>(top);
        // A row cut at the bottom counts too.
        last = std::min<unsigned>(rows, first + static_cast<unsigned>(per_page) + 1);
    }
    for (unsigned row = first; row < last; ++row) model_->NotifyValueChanged(row, col);
}

wxBitmap RkDataViewListCtrl::GetBitmapValue(unsigned row, unsigned col) const {
    return model_->GetBitmap(row, col);
}

// Does not check the row against the row count, so an item kept from before a deletion can give a
// row that no longer exists.
int RkDataViewListCtrl::ItemToRow(const wxDataViewItem& item) const {
    return item.IsOk() ? static_cast<int>(model_->GetRow(item)) : wxNOT_FOUND;
}

wxDataViewItem RkDataViewListCtrl::RowToItem(int row) const {
    return row == wxNOT_FOUND ? wxDataViewItem() : model_->GetItem(static_cast<unsigned>(row));
}

wxClientData* RkDataViewListCtrl::GetRowData(unsigned row) const {
    return model_->GetData(row);
}

wxClientData* RkDataViewListCtrl::GetItemData(const wxDataViewItem& item) const {
    return item.IsOk() ? model_->GetData(model_->GetRow(item)) : nullptr;
}

void RkDataViewListCtrl::SetRowData(unsigned row, wxClientData* data) {
    model_->SetData(row, data);
}

const RkDataViewCellProvider* RkDataViewListCtrl::GetRowProvider(unsigned row) const {
    return model_->GetProvider(row);
}

std::shared_ptr<const RkDataViewCellProvider> RkDataViewListCtrl::GetRowProviderShared(
    unsigned row) const {
    return model_->GetProviderShared(row);
}

RkDataViewRowRef RkDataViewListCtrl::GetRowRef(unsigned row) const {
    return model_->GetRef(row);
}
