// The thumbnail loader shared by the camera roll and the photos: asks the left pane which
// picture comes next, copies it off the selected device, makes its thumbnail and hands it
// over, until every item is handled or its generation is outdated.
#pragma once

#include <cstdint>

#include <wx/thread.h>

class LoadPictureInfo;
class wxEvtHandler;

/// Detached; deletes itself when Entry returns. Counted by the close gate from the
/// caller's AppData::RkBeginWorker to the end of Entry.
class PictureLoader : public wxThread {
public:
    /// What tells the camera-roll loader from the photo loader.
    struct Kind {
        wxMutex& count_lock;
        int& count;
        wxMutex& begin_lock;
        wxCondition& begin_cond;
        wxMutex& end_lock;
        wxCondition& end_cond;
        int next_event;       ///< which picture next (205 or 207)
        int thumbnail_event;  ///< thumbnail ready (206 or 208)
        const char* folder;   ///< under the per-device work folder
    };
    /// The camera roll: counter, locks and events of its thumbnails, folder "camera-roll".
    static const Kind& CameraRoll();
    /// The photos: their counter, locks and events, folder "photo".
    static const Kind& Photo();

    /// Asks `pane` and hands it the thumbnails; at its end queues thread event 700 to
    /// `close_target` (may be null) when the main frame waits for the last worker.
    PictureLoader(const Kind& kind, wxEvtHandler* pane, wxEvtHandler* close_target);

    /// The loop; ends the worker's count of the close gate.
    ExitCode Entry() override;
    /// Copies the picture at `info.path` off the selected device into the work folder,
    /// makes its thumbnail, removes the copy, and sets `thumbnail` and `loaded_ok`. Only
    /// names of pictures are copied, and a copy stops within one chunk once this loader's
    /// generation is outdated.
    void LoadOnePictureFromDevice(LoadPictureInfo& info);

    /// The value of the kind's counter when the loader was made, set by its maker under
    /// the count lock.
    int generation = 0;

private:
    bool IsCurrent() const;
    // The copy's progress call: records the size and stops an outdated copy.
    static int OnCopyProgress(uint64_t total, uint64_t done, uint8_t finished, void* user);

    const Kind& kind_;
    wxEvtHandler* pane_;
    wxEvtHandler* close_target_;
};
