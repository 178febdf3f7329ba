// The run record owns its items and deletes them, in order, with itself.
#include <vector>

#include <gtest/gtest.h>

#include "data/export_catalog_info.h"
#include "data/export_item_info.h"

namespace {

// Each item logs its number into a shared vector from its destructor, so the vector shows both
// which items were deleted and in what order.
class CountedItem : public ExportItemInfo {
public:
    CountedItem(std::vector<int>* deleted, int n) : deleted_(deleted), n_(n) {}
    ~CountedItem() override { deleted_->push_back(n_); }

private:
    std::vector<int>* deleted_;
    int n_;
};

TEST(ExportCatalogInfoTest, DeletesEveryItemInOrderWithItself) {
    // Declared outside the inner block because the item destructors still write to it.
    std::vector<int> deleted;
    {
        ExportCatalogInfo info(7);
        for (int n = 0; n < 3; ++n) info.items.Add(new CountedItem(&deleted, n));
        EXPECT_EQ(info.catalog_type, 7);
        EXPECT_TRUE(info.folder.empty());
    }
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2}));
}

}  // namespace
