// The photos' thumbnail loader.
#pragma once

#include "thread/picture_loader.h"

/// The loader with the photos' counter, hand-offs 207 and 208 and their copy folder.
class DoLoadPhotoPicture : public PictureLoader {
public:
    /// Asks `pane` (the left pane) for pictures; `close_target` is the main frame.
    DoLoadPhotoPicture(wxEvtHandler* pane, wxEvtHandler* close_target);
};
