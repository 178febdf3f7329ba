// From a picture file to its thumbnail: which names are pictures, and the decoding at a
// reduced scale. Plain functions, safe on any thread (they make no bitmap).
#pragma once

#include <filesystem>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

namespace thumbnail {

/// Width and height of every thumbnail.
constexpr int kSide = 100;

/// The type a picture's file name stands for: PNG for ".png", JPEG for ".jpg" (any letter
/// case), wxBITMAP_TYPE_INVALID for every other name.
wxBitmapType PictureType(const wxString& file_name);

/// The file decoded as `type` and stretched to exactly kSide by kSide; an invalid image
/// when it does not decode (silently). A JPEG is decoded at the smallest scale that keeps
/// twice the thumbnail's size.
wxImage Make(const std::filesystem::path& file, wxBitmapType type);

}  // namespace thumbnail
