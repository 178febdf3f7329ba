// The fixed texts that name the product; shared by the folder builders and the
// product identity so that both derive their names from one place.
#pragma once

namespace product_literals {

/// The product alias as stored; shown with blanks in place of "/" and "+".
inline constexpr const char* kProductAliasLiteral = "Pelorin+Skiffway";
/// The maker's name.
inline constexpr const char* kCorporation = "Pelorin";
/// The product's own name, the part of the alias after the maker.
inline constexpr const char* kProductName = "Skiffway";
/// The program's version.
inline constexpr const char* kVersion = "2.1.14";
/// Appended to the maker's name for the parent of the work folder.
inline constexpr const char* kWorkFolderSuffix = " files";

}  // namespace product_literals
