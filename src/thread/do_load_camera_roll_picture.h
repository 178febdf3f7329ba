// The camera roll's thumbnail loader.
#pragma once

#include "thread/picture_loader.h"

/// The loader with the camera roll's counter, hand-offs 205 and 206 and its copy folder.
class DoLoadCameraRollPicture : public PictureLoader {
public:
    /// Asks `pane` (the left pane) for pictures; `close_target` is the main frame.
    DoLoadCameraRollPicture(wxEvtHandler* pane, wxEvtHandler* close_target);
};
