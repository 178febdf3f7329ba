// The camera roll's thumbnail loader.
#include "thread/do_load_camera_roll_picture.h"

DoLoadCameraRollPicture::DoLoadCameraRollPicture(wxEvtHandler* pane, wxEvtHandler* close_target)
    : PictureLoader(PictureLoader::CameraRoll(), pane, close_target) {}
