// Every numeric id of the program: windows, menu commands and thread events.
// The values are part of the contract between windows, menus and worker threads
// (event tables, pop-up bindings, thread events); never change one.
#pragma once

namespace ids {

/// Windows.
enum Window : int {
    kExportButton = 141,
    kListViewButton = 142,
    kFilterViewButton = 143,
    kSearchCtrl = 145,
    kDeviceChooser = 201,
    kRefreshButton = 202,
    kNavigationTree = 203,
    kGenresFilterList = 301,
    kArtistsFilterList = 302,
    kAlbumsFilterList = 303,
    kPublicList = 304,
    kCameraRollIconView = 305,
    kCameraRollList = 306,
    kPhotoIconView = 307,
    kPhotoList = 308,
    kFileExistDialog = 401,
    kFileExistApplyAll = 402,
    kFileExistSkip = 403,
    kFileExistReplace = 404,
    kFileExistRename = 405,
    kOptionSelectFolder = 501,
    kOptionShowFinished = 502,
    kOptionCopyRule = 503,
    kOptionChangeFolderFirst = 504,  // 504 to 514, one per category
    kOptionChangeFolderLast = 514,
    kOptionCancel = 515,
    kOptionOK = 516,
};

/// Menu commands. Whole-category exports are kExportCatalogBase + CatalogType (102 to 114).
enum Menu : int {
    kExportCatalogBase = 101,
    kExportCatalogFirst = 102,
    kExportBookCatalog = 108,
    kExportPlaylist = 111,
    kExportCatalogLast = 114,
    kOpenFolderFirst = 116,  // 116 to 126, one per category
    kOpenFolderLast = 126,
    kExportChecked = 129,
    kCheckAll = 130,
    kInverseChecked = 131,
    kClearChecked = 132,
    kOptions = 134,
    kHelp = 136,
    kSupportCenter = 139,
    kCheckForUpdate = 140,
};

/// Thread events queued by workers to the window that handles them.
enum ThreadEvent : int {
    kCurrentExportFile = 146,      // export worker -> tool bar
    kFileExists = 147,             // export worker -> tool bar, waits for the answer
    kProgressStep = 148,           // export worker -> tool bar
    kExportFinished = 149,         // export worker -> tool bar
    kExportStopped = 152,          // export worker -> tool bar
    kDetectionFinished = 204,      // detection -> left pane, no wait
    kNextCameraRollPicture = 205,  // camera-roll loader -> left pane
    kCameraRollThumbnail = 206,
    kNextPhotoPicture = 207,  // photo loader -> left pane
    kPhotoThumbnail = 208,
    kDetectionWarning = 209,  // detection -> left pane, no wait: a device failed to open
    kSafeClose = 700,         // detection -> main frame, no wait
};

}  // namespace ids
