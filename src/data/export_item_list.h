// The items of an export run, in export order.
#pragma once

#include <wx/dynarray.h>

class ExportItemInfo;

/// A plain array of item pointers; it does not own them (ExportCatalogInfo does).
WX_DEFINE_ARRAY_PTR(ExportItemInfo*, ExportItemList);
