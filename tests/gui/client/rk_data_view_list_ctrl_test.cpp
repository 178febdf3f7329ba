// The list control over its own model: cells, records, batches and notifications.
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
        list_->AppendToggleColumn("");
        list_->AppendBitmapColumn("Type");
        list_->AppendTextColumn("Title");
        list_->AppendIconTextColumn("Album");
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

}  // namespace
