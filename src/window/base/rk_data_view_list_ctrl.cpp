// Rows live in column-wise vectors; the view asks for the cells it paints, so
// a fill costs one model reset however many rows it appends.
#include "window/base/rk_data_view_list_ctrl.h"

#include <utility>

#include "util/rk_string_helper.h"

using Kind = RkDataViewCell::Kind;

struct RkDataViewListModel::Column {
    Kind kind;
    std::vector<char> toggles;
    std::vector<wxBitmap> bitmaps;
    std::vector<wxString> texts;
    std::vector<wxDataViewIconText> icon_texts;

    void PushDefault() {
        switch (kind) {
        case Kind::kToggle: toggles.push_back(0); break;
        case Kind::kBitmap: bitmaps.emplace_back(); break;
        case Kind::kText: texts.emplace_back(); break;
        case Kind::kIconText: icon_texts.emplace_back(); break;
        }
    }
    void Reserve(size_t rows) {
        switch (kind) {
        case Kind::kToggle: toggles.reserve(rows); break;
        case Kind::kBitmap: bitmaps.reserve(rows); break;
        case Kind::kText: texts.reserve(rows); break;
        case Kind::kIconText: icon_texts.reserve(rows); break;
        }
    }
    void Erase(unsigned row) {
        switch (kind) {
        case Kind::kToggle: toggles.erase(toggles.begin() + row); break;
        case Kind::kBitmap: bitmaps.erase(bitmaps.begin() + row); break;
        case Kind::kText: texts.erase(texts.begin() + row); break;
        case Kind::kIconText: icon_texts.erase(icon_texts.begin() + row); break;
        }
    }
    void Clear() {
        // swap, not clear(): a refill of a smaller list should give the memory back
        std::vector<char>().swap(toggles);
        std::vector<wxBitmap>().swap(bitmaps);
        std::vector<wxString>().swap(texts);
        std::vector<wxDataViewIconText>().swap(icon_texts);
    }
    // Stores a cell given for this column; a cell of another kind leaves the default.
    void Push(const RkDataViewCell& cell) {
        if (cell.kind() != kind) {
            PushDefault();
            return;
        }
        switch (kind) {
        case Kind::kToggle: toggles.push_back(cell.toggle() ? 1 : 0); break;
        case Kind::kBitmap: bitmaps.push_back(cell.bitmap()); break;
        case Kind::kText:
            if (cell.movable_text() != nullptr)
                texts.push_back(std::move(*cell.movable_text()));
            else
                texts.push_back(cell.text());
            break;
        case Kind::kIconText: icon_texts.push_back(cell.icon_text()); break;
        }
    }
    void Set(unsigned row, const wxVariant& value) {
        switch (kind) {
        case Kind::kToggle: toggles[row] = value.GetType() == "bool" && value.GetBool(); break;
        case Kind::kBitmap: {
            wxBitmap bitmap;
            if (value.GetType() == "wxBitmap") bitmap << value;
            bitmaps[row] = bitmap;
            break;
        }
        case Kind::kText:
            texts[row] = value.GetType() == "string" ? value.GetString() : wxString();
            break;
        case Kind::kIconText: {
            wxDataViewIconText icon_text;
            if (value.GetType() == "wxDataViewIconText") icon_text << value;
            icon_texts[row] = icon_text;
            break;
        }
        }
    }
};

// ---------------------------------------------------------------------------

RkDataViewListModel::RkDataViewListModel() : wxDataViewVirtualListModel(0) {}

RkDataViewListModel::~RkDataViewListModel() = default;

void RkDataViewListModel::AddColumn(int kind) {
    Column column{static_cast<Kind>(kind), {}, {}, {}, {}};
    for (size_t i = 0; i < data_.size(); ++i) column.PushDefault();
    columns_.push_back(std::move(column));
}

void RkDataViewListModel::AppendRow(std::initializer_list<RkDataViewCell> cells,
                                    wxClientData* data) {
    auto cell = cells.begin();
    for (Column& column : columns_) {
        if (cell != cells.end())
            column.Push(*cell++);
        else
            column.PushDefault();
    }
    data_.emplace_back(data);
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        RowAppended();
}

void RkDataViewListModel::AppendVariants(const wxVector<wxVariant>& values, wxClientData* data) {
    const size_t row = data_.size();
    for (Column& column : columns_) column.PushDefault();
    data_.emplace_back(data);
    for (size_t col = 0; col < columns_.size() && col < values.size(); ++col)
        columns_[col].Set(static_cast<unsigned>(row), values[col]);
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        RowAppended();
}

void RkDataViewListModel::DeleteRow(unsigned row) {
    if (row >= data_.size()) return;
    for (Column& column : columns_) column.Erase(row);
    data_.erase(data_.begin() + row);
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        RowDeleted(row);
}

void RkDataViewListModel::Clear() {
    for (Column& column : columns_) column.Clear();
    std::vector<std::unique_ptr<wxClientData>>().swap(data_);
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        Reset(0);
}

void RkDataViewListModel::Reserve(size_t rows) {
    for (Column& column : columns_) column.Reserve(rows);
    data_.reserve(rows);
}

void RkDataViewListModel::EndBatch() {
    if (batch_depth_ == 0) return;
    if (--batch_depth_ == 0 && batch_dirty_) {
        batch_dirty_ = false;
        Reset(RowCount());
    }
}

bool RkDataViewListModel::Valid(unsigned row, unsigned col) const {
    return row < data_.size() && col < columns_.size();
}

bool RkDataViewListModel::GetToggle(unsigned row, unsigned col) const {
    return Valid(row, col) && columns_[col].kind == Kind::kToggle && columns_[col].toggles[row];
}

wxString RkDataViewListModel::GetText(unsigned row, unsigned col) const {
    if (!Valid(row, col)) return wxString();
    const Column& column = columns_[col];
    if (column.kind == Kind::kText) return column.texts[row];
    if (column.kind == Kind::kIconText) return column.icon_texts[row].GetText();
    return wxString();
}

const wxString& RkDataViewListModel::GetTextRef(unsigned row, unsigned col) const {
    static const wxString empty;
    if (!Valid(row, col) || columns_[col].kind != Kind::kText) return empty;
    return columns_[col].texts[row];
}

wxBitmap RkDataViewListModel::GetBitmap(unsigned row, unsigned col) const {
    if (!Valid(row, col) || columns_[col].kind != Kind::kBitmap) return wxBitmap();
    return columns_[col].bitmaps[row];
}

wxClientData* RkDataViewListModel::GetData(unsigned row) const {
    return row < data_.size() ? data_[row].get() : nullptr;
}

void RkDataViewListModel::SetData(unsigned row, wxClientData* data) {
    if (row < data_.size())
        data_[row].reset(data);
    else
        delete data;
}

void RkDataViewListModel::NotifyValueChanged(unsigned row, unsigned col) {
    if (batch_depth_ > 0)
        batch_dirty_ = true;
    else
        RowValueChanged(row, col);
}

unsigned int RkDataViewListModel::GetColumnCount() const {
    return static_cast<unsigned int>(columns_.size());
}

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
    switch (column.kind) {
    case Kind::kToggle: variant = static_cast<bool>(column.toggles[row]); break;
    case Kind::kBitmap: variant << column.bitmaps[row]; break;
    case Kind::kText: variant = column.texts[row]; break;
    case Kind::kIconText: variant << column.icon_texts[row]; break;
    }
}

void RkDataViewListModel::GetValueByRow(wxVariant& variant, unsigned int row,
                                        unsigned int col) const {
    // What the view shows is one line; the cell keeps its text for everything else.
    if (Valid(row, col) && columns_[col].kind == Kind::kText) {
        variant = RkStringHelper::MakeSingleLine(columns_[col].texts[row]);
    } else if (Valid(row, col) && columns_[col].kind == Kind::kIconText) {
        const wxDataViewIconText& cell = columns_[col].icon_texts[row];
        variant << wxDataViewIconText(RkStringHelper::MakeSingleLine(cell.GetText()),
                                      cell.GetBitmapBundle());
    } else {
        GetCellValue(variant, row, col);
    }
}

bool RkDataViewListModel::SetValueByRow(const wxVariant& variant, unsigned int row,
                                        unsigned int col) {
    if (!Valid(row, col)) return false;
    columns_[col].Set(row, variant);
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

void RkDataViewListCtrl::Init() {
    model_ = new RkDataViewListModel;
}

bool RkDataViewListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size, long style, const wxValidator& validator) {
    if (!wxDataViewCtrl::Create(parent, id, pos, size, style, validator)) return false;
    AssociateModel(model_);
    model_->DecRef();  // the control holds the only reference now
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &RkDataViewListCtrl::OnSelectionChanged, this);
    return true;
}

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

void RkDataViewListCtrl::RkRestoreSettledSelection() {
    if (!settle_pending_) return;
    wxDataViewItemArray rows;
    for (const wxDataViewItem& item : settled_selection_) {
        const int row = ItemToRow(item);
        if (row >= 0 && row < GetItemCount()) rows.push_back(item);
    }
    SetSelections(rows);  // raises no selection event
}

wxDataViewColumn* RkDataViewListCtrl::AddColumn(const wxString& label, wxDataViewRenderer* renderer,
                                                int kind, int width, wxAlignment align, int flags) {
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

void RkDataViewListCtrl::AppendRow(std::initializer_list<RkDataViewCell> cells,
                                   wxClientData* data) {
    model_->AppendRow(cells, data);
}

void RkDataViewListCtrl::DeleteItem(unsigned row) {
    settled_selection_.clear();  // the rows after it move up
    model_->DeleteRow(row);
}

void RkDataViewListCtrl::DeleteAllItems() {
    settled_selection_.clear();
    model_->Clear();
}

int RkDataViewListCtrl::GetItemCount() const {
    return static_cast<int>(model_->RowCount());
}

void RkDataViewListCtrl::Reserve(size_t rows) {
    model_->Reserve(rows);
}

void RkDataViewListCtrl::BeginBatch() {
    model_->BeginBatch();
}

void RkDataViewListCtrl::EndBatch() {
    model_->EndBatch();
}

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

const wxString& RkDataViewListCtrl::GetTextRef(unsigned row, unsigned col) const {
    return model_->GetTextRef(row, col);
}

void RkDataViewListCtrl::SetToggleValue(bool value, unsigned row, unsigned col) {
    SetValue(wxVariant(value), row, col);
}

bool RkDataViewListCtrl::GetToggleValue(unsigned row, unsigned col) const {
    return model_->GetToggle(row, col);
}

wxBitmap RkDataViewListCtrl::GetBitmapValue(unsigned row, unsigned col) const {
    return model_->GetBitmap(row, col);
}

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
