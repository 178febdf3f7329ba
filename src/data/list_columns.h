// The columns of the content list and of the picture lists, by index, and the content
// column each filter list shows. The indices are part of the contract between the view
// that makes the columns, the fills, search, filter, export and the status hints.
#pragma once

#include "data/ids.h"

/// The check box of every list that has one: checking always means this column.
inline constexpr int kCheckColumn = 0;

/// Columns of the content list (public list).
enum ContentColumn : int {
    kContentCheck = kCheckColumn,
    kContentIcon = 1,  // the type icon
    kContentTitle = 2,
    kContentTime = 3,
    kContentSize = 4,
    kContentGenre = 5,
    kContentArtist = 6,
    kContentAlbum = 7,
    kContentColumnCount = 8,
};

/// Columns of the camera-roll and photo lists.
enum PictureColumn : int {
    kPictureCheck = kCheckColumn,
    kPictureIcon = 1,
    kPictureTitle = 2,  // the display name made from the path
    kPictureTime = 3,
    kPictureSize = 4,
    kPictureColumnCount = 5,
};

/// The one column of a filter list: the value.
inline constexpr int kFilterValueColumn = 0;

/// The filter lists in the order the view shows them (Genres, Artists, Albums).
inline constexpr int kFilterListIds[] = {ids::kGenresFilterList, ids::kArtistsFilterList,
                                         ids::kAlbumsFilterList};

/// The content column whose values filter list `filter_id` (301 to 303) shows; -1 for
/// any other id.
constexpr int FilterColumnOf(int filter_id) {
    switch (filter_id) {
    case ids::kGenresFilterList: return kContentGenre;
    case ids::kArtistsFilterList: return kContentArtist;
    case ids::kAlbumsFilterList: return kContentAlbum;
    default: return -1;
    }
}
