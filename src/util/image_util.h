// Theme images: PNG entries of the theme archive Themes/default.zip in the program
// folder, loaded through the toolkit's virtual file system. Nothing is cached.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

class ImageUtil {
public:
    ImageUtil() {}
    virtual ~ImageUtil() {}

    /// The entry `name` of the theme archive decoded as `type`; wxNullBitmap when the
    /// archive or entry is missing or the entry does not decode.
    static wxBitmap GetBitmapResource(const wxString& name, long type);
    /// The same as a new heap bitmap owned by the caller, or null.
    static wxBitmap* GetBitmapResourceP(const wxString& name, long type);
    /// The entry with every partly transparent pixel below `alpha` made fully
    /// transparent in the mask colour; a new heap bitmap owned by the caller, or null.
    static wxBitmap* GetWholeMaskImage(const wxString& name, int alpha, long type);
    /// A copy of the rectangle (x, y, width, height) of `bitmap`.
    static wxBitmap GetBackgroundImageFromPosition(wxBitmap& bitmap, int x, int y, int width,
                                                   int height);
    /// The same as a new heap bitmap owned by the caller.
    static wxBitmap* GetBackgroundImageFromPositionP(wxBitmap& bitmap, int x, int y, int width,
                                                     int height);

    /// `bitmap` scaled to `size` when it has another size, for an image list of that size
    /// (which would split a wider image into several and refuse a narrower one); an invalid
    /// bitmap stays invalid.
    static wxBitmap FitToSize(const wxBitmap& bitmap, const wxSize& size);

    /// The theme archive's path: the install folder + "/Themes/default.zip".
    static wxString GetThemeArchivePath();
};
