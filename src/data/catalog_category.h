// The eleven content categories of a device in one table: where each one's list lives,
// how it is fetched, what the navigation tree, the menus and the options call it. Every
// place that handles "each category" walks this table instead of naming them one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include <plist/plist.h>
#include <wx/string.h>

#include "data/catalog_type.h"
#include "data/device_context.h"
#include "data/ids.h"
#include "data/option_config.h"
#include "device/device.h"

/// What the items of a category's list carry, which decides the cells of their rows.
enum class CatalogItemKind {
    kMedia,      // title, time in ms, size, genre, artist, album
    kBook,       // as media, but time is a ready-made text and there is no size
    kVoiceMemo,  // "name" before "title"; no genre, artist or album
    kPicture,    // camera roll and photos: their own lists and icon views
};

/// One content category.
struct CatalogCategory {
    /// Its CatalogType (1 to 6, 8, 9, 11 to 13).
    CatalogType type;
    /// For books and playlists, the type of one catalog or playlist (7, 10); else the device.
    CatalogType group_type;
    /// The key that names one group ("catalog", "name"); null without groups.
    const char* group_name_key;
    /// Its list in a DeviceContext.
    plist_t DeviceContext::*list;
    /// The device-library getter of that list (called with 0, 0).
    plist_t (Device::*get_list)(uint32_t, uint32_t);
    /// The word of its navigation node, its menus and its default folder ("Music").
    const char* label;
    /// Its theme image: the navigation node's image and the list rows' type icon.
    const char* image;
    /// Its export folder in the options.
    wxString OptionConfig::*export_folder;
    /// The key of that folder in the options file.
    const char* option_key;
    /// What its items carry.
    CatalogItemKind item_kind;
    /// The label of the group's pop-up command ("Export Selected Book"); null without groups.
    const char* group_export_label;
};

/// The categories in the order in which detection fetches them, the tree shows them and the
/// menus and the options list them.
inline constexpr CatalogCategory kCatalogCategories[] = {
    {kCatalogMusic, kCatalogDevice, nullptr, &DeviceContext::music_list, &Device::GetMusicList,
     "Music", "image/client/navigation/music.png", &OptionConfig::music_path, "music-path",
     CatalogItemKind::kMedia, nullptr},
    {kCatalogMovie, kCatalogDevice, nullptr, &DeviceContext::movie_list, &Device::GetMovieList,
     "Movies", "image/client/navigation/movie.png", &OptionConfig::movie_path, "movie-path",
     CatalogItemKind::kMedia, nullptr},
    {kCatalogTVShow, kCatalogDevice, nullptr, &DeviceContext::tv_show_list, &Device::GetTVShowList,
     "TV Shows", "image/client/navigation/tv_show.png", &OptionConfig::tv_show_path, "tv-show-path",
     CatalogItemKind::kMedia, nullptr},
    {kCatalogPodcast, kCatalogDevice, nullptr, &DeviceContext::podcast_list,
     &Device::GetPodcastList, "Podcasts", "image/client/navigation/podcast.png",
     &OptionConfig::podcast_path, "podcast-path", CatalogItemKind::kMedia, nullptr},
    {kCatalogAudiobook, kCatalogDevice, nullptr, &DeviceContext::audiobook_list,
     &Device::GetAudiobookList, "Audiobooks", "image/client/navigation/audiobook.png",
     &OptionConfig::audiobook_path, "audiobook-path", CatalogItemKind::kMedia, nullptr},
    {kCatalogBook, kCatalogSubBook, "catalog", &DeviceContext::book_list, &Device::GetBookList,
     "Books", "image/client/navigation/book.png", &OptionConfig::book_path, "book-path",
     CatalogItemKind::kBook, "Export Selected Book"},
    {kCatalogRingtone, kCatalogDevice, nullptr, &DeviceContext::ringtone_list,
     &Device::GetRingtoneList, "Ringtones", "image/client/navigation/ringtone.png",
     &OptionConfig::ringtone_path, "ringtone-path", CatalogItemKind::kMedia, nullptr},
    {kCatalogPlaylist, kCatalogSubPlaylist, "name", &DeviceContext::playlist_list,
     &Device::GetPlaylistList, "Playlists", "image/client/navigation/playlist.png",
     &OptionConfig::playlist_path, "playlist-path", CatalogItemKind::kMedia,
     "Export Selected Playlist"},
    {kCatalogVoiceMemo, kCatalogDevice, nullptr, &DeviceContext::voice_memo_list,
     &Device::GetVoiceMemoList, "Voice Memos", "image/client/navigation/voice_memo.png",
     &OptionConfig::voice_memo_path, "voice-memo-path", CatalogItemKind::kVoiceMemo, nullptr},
    {kCatalogCameraRoll, kCatalogDevice, nullptr, &DeviceContext::camera_roll_list,
     &Device::GetCameraRollList, "Camera Roll", "image/client/navigation/camera_roll.png",
     &OptionConfig::camera_roll_path, "camera-roll-path", CatalogItemKind::kPicture, nullptr},
    {kCatalogPhoto, kCatalogDevice, nullptr, &DeviceContext::photo_list, &Device::GetPhotoList,
     "Photos", "image/client/navigation/photo.png", &OptionConfig::photo_path, "photo-path",
     CatalogItemKind::kPicture, nullptr},
};

/// Number of categories.
inline constexpr int kCatalogCategoryCount = static_cast<int>(std::size(kCatalogCategories));

static_assert(kCatalogCategoryCount == ids::kOpenFolderLast - ids::kOpenFolderFirst + 1,
              "one open-folder command per category");

/// The position of `category` in kCatalogCategories.
constexpr int CategoryPosition(const CatalogCategory& category) {
    return static_cast<int>(&category - kCatalogCategories);
}

/// The category a CatalogType belongs to: its own, or for one book catalog (7) or one
/// playlist (10) that of Books or Playlists; null for the device root and unknown values.
constexpr const CatalogCategory* FindCategory(int type) {
    for (const CatalogCategory& category : kCatalogCategories)
        if (category.type == type ||
            (category.group_type != kCatalogDevice && category.group_type == type))
            return &category;
    return nullptr;
}

/// The category whose open-folder command is `menu_id` (116 to 126), or null.
constexpr const CatalogCategory* FindCategoryByOpenFolderId(int menu_id) {
    const int position = menu_id - ids::kOpenFolderFirst;
    return position >= 0 && position < kCatalogCategoryCount ? &kCatalogCategories[position]
                                                             : nullptr;
}

/// The "Export All" command of a CatalogType (101 + type; 102 to 114).
constexpr int ExportCommandId(int type) {
    return ids::kExportCatalogBase + type;
}

/// The command that opens a category's export folder (116 to 126).
constexpr int OpenFolderCommandId(const CatalogCategory& category) {
    return ids::kOpenFolderFirst + CategoryPosition(category);
}

/// The export folder of a CatalogType in `options` (a book catalog and a playlist export
/// into the folder of Books and Playlists); null for the device root and unknown values.
inline const wxString* ExportFolderOf(const OptionConfig& options, int type) {
    const CatalogCategory* category = FindCategory(type);
    return category ? &(options.*category->export_folder) : nullptr;
}

/// "Export All Music" and the like: the menu text of a category's whole export.
inline wxString ExportAllLabel(const CatalogCategory& category) {
    return wxString("Export All ") + category.label;
}

/// "Music Folder" and the like: the menu text of a category's open-folder command.
inline wxString OpenFolderLabel(const CatalogCategory& category) {
    return wxString(category.label) + " Folder";
}

// The table is in CatalogType order, so types and positions agree.
static_assert([] {
    int previous = kCatalogDevice;
    for (const CatalogCategory& category : kCatalogCategories) {
        if (category.type <= previous) return false;
        if (category.group_type != kCatalogDevice && category.group_type != category.type + 1)
            return false;
        previous = category.group_type != kCatalogDevice ? category.group_type : category.type;
    }
    return previous == kCatalogPhoto;
}());
