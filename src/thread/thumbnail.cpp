// Thumbnails: name test and decoding.
#include "thread/thumbnail.h"

#include <cstdio>

#include <wx/log.h>
#include <wx/wfstream.h>

namespace thumbnail {

wxBitmapType PictureType(const wxString& file_name) {
    const wxString lower = file_name.Lower();
    if (lower.EndsWith(".png")) return wxBITMAP_TYPE_PNG;
    if (lower.EndsWith(".jpg")) return wxBITMAP_TYPE_JPEG;
    return wxBITMAP_TYPE_INVALID;
}

wxImage Make(const std::filesystem::path& file, wxBitmapType type) {
    // Opened by its bytes, so that the locale plays no part in the name.
    FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return wxImage();
    wxFFileInputStream input(stream);  // closes it
    wxImageHandler* handler = wxImage::FindHandler(type);
    if (handler == nullptr) return wxImage();
    wxImage image;
    // With a maximum size the JPEG handler lets the decoder scale by 1/2, 1/4 or 1/8:
    // a camera picture then costs a fraction of a full decode.
    image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, 2 * kSide);
    image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, 2 * kSide);
    // A broken picture is no error to report, it just gets no thumbnail: the handler is
    // called without its messages (the JPEG decoder's go to standard error otherwise).
    wxLogNull quiet;
    if (!handler->LoadFile(&image, input, false) || !image.IsOk()) return wxImage();
    return image.Scale(kSide, kSide, wxIMAGE_QUALITY_NORMAL);
}

}  // namespace thumbnail
