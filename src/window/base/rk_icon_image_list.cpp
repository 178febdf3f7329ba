// Icon images: shared bitmaps for the placeholders, JPEG bytes for the thumbnails, and a
// small cache of decoded thumbnails for painting.
#include "window/base/rk_icon_image_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/dc.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// Tried in turn until a thumbnail fits its budget; pictures full of fine detail need the
// lower ones.
constexpr int kQualities[] = {85, 70, 55, 40, 25, 10};

// What the allocator and the entry itself take beside the JPEG bytes.
constexpr size_t kOverheadBytes = 64;

// JPEG has no transparency: transparent parts show the view's white background.
wxImage Opaque(const wxImage& image) {
    if (!image.HasAlpha() && !image.HasMask()) return image;
    wxImage copy = image.Copy();
    if (copy.HasMask()) copy.InitAlpha();
    if (!copy.HasAlpha()) return copy;
    unsigned char* rgb = copy.GetData();
    const unsigned char* alpha = copy.GetAlpha();
    const size_t pixels = static_cast<size_t>(copy.GetWidth()) * copy.GetHeight();
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned a = alpha[i];
        for (int c = 0; c < 3; ++c) {
            unsigned char& value = rgb[i * 3 + c];
            value = static_cast<unsigned char>((value * a + 255 * (255 - a) + 127) / 255);
        }
    }
    copy.ClearAlpha();
    return copy;
}

}  // namespace

RkIconImageList::RkIconImageList(int width, int height) : size_(width, height) {}

RkIconImageList::~RkIconImageList() = default;

int RkIconImageList::Add(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return -1;
    // The same bitmap added again (the placeholder of every item) shares one slot.
    if (shared_.empty() || !shared_.back().IsSameAs(bitmap)) shared_.push_back(bitmap);
    Entry entry;
    entry.shared = static_cast<int32_t>(shared_.size() - 1);
    entries_.push_back(std::move(entry));
    return static_cast<int>(entries_.size() - 1);
}

bool RkIconImageList::Replace(int index, const wxImage& image) {
    if (index < 0 || index >= GetImageCount() || !image.IsOk()) return false;
    wxImage picture = Opaque(image);
    if (picture.GetSize() != size_) picture = picture.Scale(size_.x, size_.y);

    std::vector<unsigned char> jpeg;
    for (int quality : kQualities) {
        wxMemoryOutputStream out;
        picture.SetOption(wxIMAGE_OPTION_QUALITY, quality);
        {
            wxLogNull quiet;
            if (!picture.SaveFile(out, wxBITMAP_TYPE_JPEG)) return false;
        }
        jpeg.resize(out.GetLength());
        out.CopyTo(jpeg.data(), jpeg.size());
        if (jpeg.size() + kOverheadBytes <= kMaxBytesPerImage) break;
    }
    if (jpeg.empty() || jpeg.size() + kOverheadBytes > kMaxBytesPerImage) return false;

    Entry& entry = entries_[index];
    entry.shared = -1;
    entry.length = static_cast<uint32_t>(jpeg.size());
    entry.jpeg.reset(new unsigned char[jpeg.size()]);
    std::memcpy(entry.jpeg.get(), jpeg.data(), jpeg.size());
    // It is most likely on screen right now: keep the bitmap made from the exact image.
    CacheBitmap(index, wxBitmap(picture));
    return true;
}

bool RkIconImageList::RemoveAll() {
    entries_.clear();
    shared_.clear();
    cache_.clear();
    cache_order_.clear();
    return true;
}

wxBitmap RkIconImageList::GetBitmap(int index) const {
    if (index < 0 || index >= GetImageCount()) return wxNullBitmap;
    const Entry& entry = entries_[index];
    if (entry.shared >= 0) return shared_[entry.shared];

    if (auto found = cache_.find(index); found != cache_.end()) {
        cache_order_.splice(cache_order_.begin(), cache_order_, found->second.second);
        return found->second.first;
    }
    wxMemoryInputStream in(entry.jpeg.get(), entry.length);
    wxImage image;
    {
        wxLogNull quiet;
        if (!image.LoadFile(in, wxBITMAP_TYPE_JPEG)) return wxNullBitmap;
    }
    wxBitmap bitmap(image);
    CacheBitmap(index, bitmap);
    return bitmap;
}

bool RkIconImageList::Draw(int index, wxDC& dc, int x, int y) const {
    const wxBitmap bitmap = GetBitmap(index);
    if (!bitmap.IsOk()) return false;
    dc.DrawBitmap(bitmap, x, y, true);
    return true;
}

size_t RkIconImageList::GetOwnBytes(int index) const {
    if (index < 0 || index >= GetImageCount() || entries_[index].shared >= 0) return 0;
    return entries_[index].length + kOverheadBytes;
}

void RkIconImageList::SetCacheSize(size_t count) {
    cache_size_ = std::max<size_t>(count, 1);
    while (cache_.size() > cache_size_) {
        cache_.erase(cache_order_.back());
        cache_order_.pop_back();
    }
}

void RkIconImageList::CacheBitmap(int index, const wxBitmap& bitmap) const {
    if (auto found = cache_.find(index); found != cache_.end()) {
        found->second.first = bitmap;
        cache_order_.splice(cache_order_.begin(), cache_order_, found->second.second);
        return;
    }
    cache_order_.push_front(index);
    cache_.emplace(index, std::make_pair(bitmap, cache_order_.begin()));
    if (cache_.size() > cache_size_) {
        cache_.erase(cache_order_.back());
        cache_order_.pop_back();
    }
}
