// Content-list rows made from the items they refer to: the list control asks for a cell
// when it paints it and for a record when export or the status hint reads it.
#pragma once

#include <memory>

#include "data/catalog_category.h"
#include "data/public_list_view_source.h"
#include "window/base/rk_data_view_cell_provider.h"

/// The cells and records of content-list rows whose reference is an item's property-list
/// dictionary and its group (RkDataViewRowRef::aux) in `source`.
class ContentCellProvider : public RkDataViewCellProvider {
public:
    explicit ContentCellProvider(std::shared_ptr<const PublicListViewSource> source);

    /// The text of a content column, as the fills have always shown it.
    wxString GetText(const RkDataViewRowRef& ref, unsigned col) const override;
    /// The type icon for column 1.
    wxBitmap GetBitmap(const RkDataViewRowRef& ref, unsigned col) const override;
    /// A new PublicListViewData with the item's type, size, path and group name.
    wxClientData* MakeRowData(const RkDataViewRowRef& ref) const override;

    /// What the rows share.
    const std::shared_ptr<const PublicListViewSource>& source() const { return source_; }
    /// What the rows' items carry.
    CatalogItemKind item_kind() const { return item_kind_; }

private:
    std::shared_ptr<const PublicListViewSource> source_;
    CatalogItemKind item_kind_;
};
