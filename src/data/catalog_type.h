// What a navigation node, a content row or an export run is about. The values are part
// of the contract: menu ids are 101 + the type, and records store them as plain ints.
#pragma once

/// The kinds of content: the device root, the eleven categories, one book catalog and
/// one playlist.
enum CatalogType : int {
    kCatalogDevice = 0,
    kCatalogMusic = 1,
    kCatalogMovie = 2,
    kCatalogTVShow = 3,
    kCatalogPodcast = 4,
    kCatalogAudiobook = 5,
    kCatalogBook = 6,
    kCatalogSubBook = 7,
    kCatalogRingtone = 8,
    kCatalogPlaylist = 9,
    kCatalogSubPlaylist = 10,
    kCatalogVoiceMemo = 11,
    kCatalogCameraRoll = 12,
    kCatalogPhoto = 13,
};
