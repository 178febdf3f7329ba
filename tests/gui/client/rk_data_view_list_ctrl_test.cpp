// The list control over its own model: cells, records, batches and notifications, for rows
// that hold their values and rows whose provider makes them when they are shown.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "gui_test.h"
#include "window/base/rk_data_view_list_ctrl.h"

using trovel::test::GuiTest;
using trovel::test::WaitFor;

namespace {

// Counts live records, so that a test sees when the list deletes them.
int g_live_records = 0;

class CountedRecord : public wxClientData {
public:
    explicit CountedRecord(int value) : value(value) { ++g_live_records; }
    ~CountedRecord() override { --g_live_records; }
    int value;
};

class ListTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        g_live_records = 0;
        list_ = new RkDataViewListCtrl(Parent(), 304, wxDefaultPosition, wxSize(600, 400),
                                       wxDV_ROW_LINES | wxDV_MULTIPLE);
        // Fixed widths, as the program's lists have: GTK then measures no rows.
        list_->AppendToggleColumn("", wxDATAVIEW_CELL_ACTIVATABLE, 40);
        list_->AppendBitmapColumn("Type", wxDATAVIEW_CELL_INERT, 50);
        list_->AppendTextColumn("Title", wxDATAVIEW_CELL_INERT, 150);
        list_->AppendIconTextColumn("Album", wxDATAVIEW_CELL_INERT, 150);
    }

    void AppendRows(int n) {
        const wxBitmap icon(16, 16);
        for (int i = 0; i < n; ++i)
            list_->AppendRow({false, icon, wxString::Format("row %d", i),
                              wxDataViewIconText(wxString::Format("album %d", i))},
                             new CountedRecord(i));
    }

    RkDataViewListCtrl* list_ = nullptr;
};

// Makes "title N" / "album N" for the item whose number is N and remembers what it was
// asked for.
class CountingProvider : public RkDataViewCellProvider {
public:
    wxString GetText(const RkDataViewRowRef& ref, unsigned col) const override {
        const int n = Number(ref);
        asked_rows.insert(n);
        return wxString::Format(col == 2 ? "title %d" : "album %d", n);
    }
    wxBitmap GetBitmap(const RkDataViewRowRef&, unsigned) const override { return icon; }
    wxClientData* MakeRowData(const RkDataViewRowRef& ref) const override {
        ++records_made;
        return new CountedRecord(Number(ref) * 10 + static_cast<int>(ref.aux));
    }

    static int Number(const RkDataViewRowRef& ref) { return *static_cast<const int*>(ref.item); }

    wxBitmap icon{16, 16};
    mutable std::set<int> asked_rows;
    mutable int records_made = 0;
};

class SourceRowsTest : public ListTest {
protected:
    // Appends rows for items first..first+n-1, with aux 1.
    void AppendSourceRows(int first, int n) {
        RkDataViewListCtrl::Batch batch(list_);
        list_->Reserve(list_->GetItemCount() + n, false);
        for (int i = first; i < first + n; ++i) list_->AppendSourceRow(provider_, {&items_[i], 1});
    }

    std::vector<int> items_ = [] {
        std::vector<int> items(20000);
        for (int i = 0; i < 20000; ++i) items[i] = i;
        return items;
    }();
    std::shared_ptr<CountingProvider> provider_ = std::make_shared<CountingProvider>();
};

TEST_F(ListTest, RowsKeepTheirCellsAndRecords) {
    AppendRows(3);
    ASSERT_EQ(list_->GetItemCount(), 3);
    EXPECT_EQ(list_->GetTextValue(1, 2), "row 1");
    EXPECT_EQ(list_->GetTextValue(2, 3), "album 2");
    EXPECT_FALSE(list_->GetToggleValue(0, 0));
    EXPECT_TRUE(list_->GetBitmapValue(0, 1).IsOk());
    EXPECT_EQ(static_cast<CountedRecord*>(list_->GetRowData(2))->value, 2);
    EXPECT_EQ(list_->ItemToRow(list_->RowToItem(2)), 2);
    EXPECT_EQ(static_cast<CountedRecord*>(list_->GetItemData(list_->RowToItem(1)))->value, 1);
    EXPECT_EQ(list_->ItemToRow(wxDataViewItem()), wxNOT_FOUND);
    EXPECT_FALSE(list_->RowToItem(wxNOT_FOUND).IsOk());

    list_->SetToggleValue(true, 1, 0);
    list_->SetTextValue("renamed", 0, 2);
    EXPECT_TRUE(list_->GetToggleValue(1, 0));
    EXPECT_EQ(list_->GetTextValue(0, 2), "renamed");

    // Out of range and wrong kinds read as empty, never crash.
    EXPECT_EQ(list_->GetTextValue(7, 2), "");
    EXPECT_EQ(list_->GetTextValue(0, 0), "");
    EXPECT_FALSE(list_->GetToggleValue(0, 9));
    EXPECT_EQ(list_->GetRowData(99), nullptr);
}

TEST_F(ListTest, VariantRowsMatchTypedRows) {
    wxVector<wxVariant> values;
    values.push_back(wxVariant(true));
    wxVariant bitmap;
    bitmap << wxBitmap(16, 16);
    values.push_back(bitmap);
    values.push_back(wxVariant(wxString("Title")));
    list_->AppendItem(values, new CountedRecord(7));
    ASSERT_EQ(list_->GetItemCount(), 1);
    EXPECT_TRUE(list_->GetToggleValue(0, 0));
    EXPECT_EQ(list_->GetTextValue(0, 2), "Title");
    EXPECT_EQ(list_->GetTextValue(0, 3), "");  // missing values default
    wxVariant value;
    list_->GetValue(value, 0, 2);
    EXPECT_EQ(value.GetString(), "Title");
}

TEST_F(ListTest, DeletingRowsDeletesTheirRecords) {
    AppendRows(5);
    EXPECT_EQ(g_live_records, 5);
    list_->DeleteItem(1);
    EXPECT_EQ(g_live_records, 4);
    EXPECT_EQ(list_->GetTextValue(1, 2), "row 2");
    wxVariant shown;  // what the view paints follows the deletion too
    list_->GetStore()->GetValueByRow(shown, 1, 2);
    EXPECT_EQ(shown.GetString(), "row 2");
    list_->DeleteAllItems();
    EXPECT_EQ(g_live_records, 0);
    EXPECT_EQ(list_->GetItemCount(), 0);

    AppendRows(2);
    list_->Destroy();
    list_ = nullptr;
    EXPECT_EQ(g_live_records, 0);
}

// Two-step creation: a list that never gets created still frees its model and records,
// and one that does keeps its model alive until the control goes.
TEST(ListLifetime, TheModelGoesWithTheListWhetherOrNotItWasCreated) {
    g_live_records = 0;
    {
        RkDataViewListCtrl never_created;
        never_created.AppendRow({}, new CountedRecord(1));
        EXPECT_EQ(never_created.GetStore()->GetRefCount(), 1);
    }
    EXPECT_EQ(g_live_records, 0);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "two-step");
    auto* list = new RkDataViewListCtrl;
    ASSERT_TRUE(list->Create(frame, wxID_ANY));
    list->AppendTextColumn("Title");
    EXPECT_EQ(list->GetStore()->GetRefCount(), 1);
    list->AppendRow({wxString("kept")}, new CountedRecord(2));
    EXPECT_EQ(list->GetTextValue(0, 0), "kept");
    list->Destroy();
    EXPECT_EQ(g_live_records, 0);
    frame->Destroy();
}

TEST_F(ListTest, RefillingAThousandTimesKeepsOnlyTheLastRows) {
    for (int i = 0; i < 1000; ++i) {
        RkDataViewListCtrl::Batch batch(list_);
        list_->DeleteAllItems();
        AppendRows(20);
    }
    EXPECT_EQ(g_live_records, 20);
    EXPECT_EQ(list_->GetItemCount(), 20);
}

TEST_F(ListTest, ABatchShowsItsRowsWhenItEnds) {
    Parent()->Show();
    {
        RkDataViewListCtrl::Batch batch(list_);
        AppendRows(1000);
        EXPECT_EQ(list_->GetItemCount(), 1000);
    }
    list_->EnsureVisible(list_->RowToItem(999));
    list_->SelectRow(999);
    EXPECT_TRUE(list_->IsRowSelected(999));
    EXPECT_EQ(list_->GetSelectedRow(), 999);
}

TEST_F(ListTest, ProgramChangesOfACheckBoxRaiseValueChanged) {
    Parent()->Show();
    AppendRows(3);
    int changes = 0;
    int last_column = -1;
    list_->Bind(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, [&](wxDataViewEvent& event) {
        ++changes;
        last_column = event.GetColumn();
    });
    list_->SetToggleValue(true, 2, 0);
    EXPECT_TRUE(WaitFor([&] { return changes == 1; }));
    EXPECT_EQ(last_column, 0);
}

// Setting every check box at once tells the view about the rows on screen only (it reads
// the others when it paints them), wherever the list is scrolled.
TEST_F(ListTest, SettingEveryCheckBoxTellsTheRowsOnScreen) {
    Parent()->Show();
    AppendRows(5000);
    ASSERT_TRUE(WaitFor([&] {
        list_->EnsureVisible(list_->RowToItem(2500));
        return list_->ItemToRow(list_->GetTopItem()) > 2000;
    }));
    const int top = list_->ItemToRow(list_->GetTopItem());
    const int per_page = list_->GetCountPerPage();
    ASSERT_GT(per_page, 5);
    std::set<int> told;
    list_->Bind(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED,
                [&](wxDataViewEvent& event) { told.insert(list_->ItemToRow(event.GetItem())); });
    auto checked = [&] {
        int n = 0;
        for (int row = 0; row < list_->GetItemCount(); ++row) n += list_->GetToggleValue(row, 0);
        return n;
    };
    struct Step {
        const char* what;
        std::function<bool()> run;
        bool changed;
        int checked;
    };
    const Step steps[] = {
        {"check all", [&] { return list_->SetAllToggleValues(true, 0); }, true, 5000},
        {"again", [&] { return list_->SetAllToggleValues(true, 0); }, false, 5000},
        {"invert", [&] { return list_->InvertAllToggleValues(0); }, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        told.clear();
        EXPECT_EQ(step.run(), step.changed);
        EXPECT_EQ(checked(), step.checked);
        if (!step.changed) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        for (int row = top; row < top + per_page; ++row) EXPECT_EQ(told.count(row), 1u) << row;
        EXPECT_LE(told.size(), static_cast<size_t>(per_page) + 1);
    }
}

TEST_F(SourceRowsTest, CellsAndRecordsAreMadeOnlyWhenAskedFor) {
    AppendSourceRows(0, 20000);
    ASSERT_EQ(list_->GetItemCount(), 20000);
    EXPECT_TRUE(provider_->asked_rows.empty());
    EXPECT_EQ(provider_->records_made, 0);

    EXPECT_EQ(list_->GetTextValue(7, 2), "title 7");
    EXPECT_EQ(list_->GetTextValue(7, 3), "album 7");  // icon-text columns read as their text
    EXPECT_TRUE(list_->GetBitmapValue(7, 1).IsOk());
    EXPECT_FALSE(list_->GetToggleValue(7, 0));
    EXPECT_EQ(list_->GetRowProvider(7), provider_.get());
    EXPECT_EQ(list_->GetRowRef(7).item, &items_[7]);
    EXPECT_EQ(list_->GetRowRef(7).aux, 1u);

    // The record is made once, on first demand, and owned by the row.
    auto* record = static_cast<CountedRecord*>(list_->GetRowData(7));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->value, 71);
    EXPECT_EQ(list_->GetItemData(list_->RowToItem(7)), record);
    EXPECT_EQ(provider_->records_made, 1);
    EXPECT_EQ(g_live_records, 1);
    list_->SetRowData(7, new CountedRecord(-1));
    EXPECT_EQ(static_cast<CountedRecord*>(list_->GetRowData(7))->value, -1);
    EXPECT_EQ(provider_->records_made, 1);
    list_->DeleteItem(7);
    EXPECT_EQ(g_live_records, 0);
    EXPECT_EQ(list_->GetTextValue(7, 2), "title 8");
}

// Painting asks only for the rows on screen, however long the list.
TEST_F(SourceRowsTest, PaintingAsksForTheVisibleRowsOnly) {
    Parent()->Show();
    AppendSourceRows(0, 20000);
    list_->Refresh();
    ASSERT_TRUE(WaitFor([&] { return provider_->asked_rows.count(0) > 0; }));
    trovel::test::Pump(std::chrono::milliseconds(100));
    EXPECT_LT(provider_->asked_rows.size(), 100u);
    EXPECT_EQ(provider_->asked_rows.count(19999), 0u);

    // GTK's first scroll of a fresh view may stop short of the row: ask until it is there.
    EXPECT_TRUE(WaitFor([&] {
        list_->EnsureVisible(list_->RowToItem(19999));
        return provider_->asked_rows.count(19999) > 0;
    }));
    EXPECT_LT(provider_->asked_rows.size(), 2000u);
}

TEST_F(SourceRowsTest, ChecksAndSetCellsBelongToTheRow) {
    {
        RkDataViewListCtrl::Batch batch(list_);
        list_->AppendSourceRow(provider_, {&items_[0], 2}, true);
        list_->AppendSourceRow(provider_, {&items_[1], 2});
        AppendRows(1);  // a row that holds its values, between source-backed ones
        list_->AppendSourceRow(provider_, {&items_[3], 2});
    }
    EXPECT_TRUE(list_->GetToggleValue(0, 0));
    EXPECT_FALSE(list_->GetToggleValue(1, 0));
    list_->SetToggleValue(true, 1, 0);
    list_->SetToggleValue(false, 0, 0);
    EXPECT_FALSE(list_->GetToggleValue(0, 0));
    EXPECT_TRUE(list_->GetToggleValue(1, 0));
    EXPECT_EQ(list_->GetRowProvider(1), provider_.get());  // a check leaves the source alone
    EXPECT_EQ(list_->GetRowProvider(2), nullptr);
    EXPECT_EQ(list_->GetTextValue(2, 2), "row 0");
    EXPECT_EQ(list_->GetRowRef(2).item, nullptr);

    // Setting a cell gives the row cells of its own; its record is the one its source made.
    list_->SetTextValue("renamed", 1, 2);
    EXPECT_EQ(list_->GetTextValue(1, 2), "renamed");
    EXPECT_EQ(list_->GetTextValue(1, 3), "album 1");
    EXPECT_TRUE(list_->GetBitmapValue(1, 1).IsOk());
    EXPECT_TRUE(list_->GetToggleValue(1, 0));
    EXPECT_EQ(list_->GetRowProvider(1), nullptr);
    ASSERT_NE(list_->GetRowData(1), nullptr);
    EXPECT_EQ(static_cast<CountedRecord*>(list_->GetRowData(1))->value, 12);
    EXPECT_EQ(list_->GetTextValue(3, 2), "title 3");
}

// The list keeps its providers exactly as long as rows refer to them.
TEST_F(SourceRowsTest, ClearingLetsGoOfTheProviders) {
    std::weak_ptr<CountingProvider> watched = provider_;
    AppendSourceRows(0, 3);
    AppendSourceRows(3, 3);
    const std::shared_ptr<const RkDataViewCellProvider> kept = list_->GetRowProviderShared(4);
    EXPECT_EQ(kept.get(), provider_.get());
    provider_.reset();
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(list_->GetTextValue(5, 2), "title 5");
    list_->DeleteAllItems();
    EXPECT_EQ(kept.use_count(), 1);
}

}  // namespace
