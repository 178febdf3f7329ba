// The photos' thumbnail loader.
#include "thread/do_load_photo_picture.h"

// Differs from the camera roll's loader only in handing PictureLoader the Photo() setup.
DoLoadPhotoPicture::DoLoadPhotoPicture(wxEvtHandler* pane, wxEvtHandler* close_target)
    : PictureLoader(PictureLoader::Photo(), pane, close_target) {}
