// The images of an icon view. Tens of thousands of items share one placeholder, and a
// thumbnail is kept as a few kilobytes of JPEG, decoded only while it is on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

class wxDC;

/// The members of wxImageList that the icon views use, for images of one size.
class RkIconImageList {
public:
    /// The most a replaced image keeps in memory, its bookkeeping included.
    static constexpr size_t kMaxBytesPerImage = 8 * 1024;

    RkIconImageList(int width, int height);
    ~RkIconImageList();

    RkIconImageList(const RkIconImageList&) = delete;
    RkIconImageList& operator=(const RkIconImageList&) = delete;

    /// Appends an image and returns its index, or -1 for an invalid bitmap. Adding the same
    /// bitmap again (one placeholder for every item) shares its pixels.
    int Add(const wxBitmap& bitmap);
    /// Gives image `index` a picture of its own, kept compressed; false for a bad index or
    /// image. The image is stretched to the list's size when it has another one.
    bool Replace(int index, const wxImage& image);
    /// Removes every image.
    bool RemoveAll();
    /// Number of images.
    int GetImageCount() const { return static_cast<int>(entries_.size()); }
    /// The size of every image.
    wxSize GetSize() const { return size_; }
    /// Image `index` as a bitmap (null for a bad index). GUI thread only.
    wxBitmap GetBitmap(int index) const;
    /// Draws image `index` with its top-left corner at (x, y).
    bool Draw(int index, wxDC& dc, int x, int y) const;

    /// Bytes that image `index` keeps of its own (0 for a shared image or a bad index).
    size_t GetOwnBytes(int index) const;
    /// How many decoded thumbnails are kept for painting; at least one screenful.
    void SetCacheSize(size_t count);

private:
    struct Entry {
        int32_t shared = -1;  // index in shared_, or -1 for an image of its own
        uint32_t length = 0;  // bytes of `jpeg`
        std::unique_ptr<unsigned char[]> jpeg;
    };

    void CacheBitmap(int index, const wxBitmap& bitmap) const;

    wxSize size_;
    std::vector<wxBitmap> shared_;
    std::vector<Entry> entries_;
    // Decoded own images, most recently used first.
    size_t cache_size_ = 256;
    mutable std::list<int> cache_order_;
    mutable std::unordered_map<int, std::pair<wxBitmap, std::list<int>::iterator>> cache_;
};
