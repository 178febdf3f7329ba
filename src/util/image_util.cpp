// Loading theme images from the theme archive.
#include "util/image_util.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/log.h>

#include <memory>

#include "util/app_util.h"

namespace {

// Opens and decodes one archive entry; an invalid image when anything fails. The
// entry is closed before returning on every path.
wxImage LoadEntry(const wxString& name, long type) {
    // A missing or broken archive, or an entry that is not an image of that type, is a
    // silent failure, not a log dialog; opening logs too, so the whole load is quiet.
    wxLogNull quiet;
    // A file URL, so that blanks and non-ASCII characters in the program folder survive.
    const wxString url =
        wxFileSystem::FileNameToURL(wxFileName(ImageUtil::GetThemeArchivePath())) + "#zip:" + name;
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(url, wxFS_READ));
    wxImage image;
    if (!file || !file->GetStream()) return image;
    image.LoadFile(*file->GetStream(), static_cast<wxBitmapType>(type), -1);
    return image;
}

wxBitmap BitmapOf(const wxImage& image) {
    if (!image.IsOk()) return wxNullBitmap;
    wxBitmap bitmap(image, -1);
    return bitmap.IsOk() ? bitmap : wxNullBitmap;
}

}  // namespace

wxString ImageUtil::GetThemeArchivePath() {
    return AppUtil::getInstallDirectory() + "/Themes/default.zip";
}

wxBitmap ImageUtil::GetBitmapResource(const wxString& name, long type) {
    return BitmapOf(LoadEntry(name, type));
}

wxBitmap* ImageUtil::GetBitmapResourceP(const wxString& name, long type) {
    const wxBitmap bitmap = GetBitmapResource(name, type);
    return bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr;
}

wxBitmap ImageUtil::FitToSize(const wxBitmap& bitmap, const wxSize& size) {
    if (!bitmap.IsOk() || bitmap.GetSize() == size || size.x <= 0 || size.y <= 0) return bitmap;
    return BitmapOf(bitmap.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
}

wxBitmap* ImageUtil::GetWholeMaskImage(const wxString& name, int alpha, long type) {
    wxImage image = LoadEntry(name, type);
    if (!image.IsOk()) return nullptr;
    if (image.HasAlpha()) {
        const unsigned char red = image.GetMaskRed();
        const unsigned char green = image.GetMaskGreen();
        const unsigned char blue = image.GetMaskBlue();
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                const int a = image.GetAlpha(x, y);
                if (a > 0 && a < alpha) {
                    image.SetAlpha(x, y, 0);
                    image.SetRGB(x, y, red, green, blue);
                }
            }
        }
    }
    const wxBitmap bitmap = BitmapOf(image);
    return bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr;
}

wxBitmap ImageUtil::GetBackgroundImageFromPosition(wxBitmap& bitmap, int x, int y, int width,
                                                   int height) {
    wxCHECK_MSG(bitmap.IsOk(), wxNullBitmap,
                "ImageUtil::GetBackgroundImageFromPosition():bitmap.IsOk() failed");
    wxCHECK_MSG(width > 0 && height > 0, wxNullBitmap,
                "ImageUtil::GetBackgroundImageFromPosition():width > 0 && height > 0 failed");
    wxBitmap cut(width, height, -1);
    {
        wxMemoryDC source(bitmap);
        wxMemoryDC target(cut);
        target.Blit(0, 0, width, height, &source, x, y, wxCOPY, true);
    }
    return cut;
}

wxBitmap* ImageUtil::GetBackgroundImageFromPositionP(wxBitmap& bitmap, int x, int y, int width,
                                                     int height) {
    const wxBitmap cut = GetBackgroundImageFromPosition(bitmap, x, y, width, height);
    return cut.IsOk() ? new wxBitmap(cut) : nullptr;
}
