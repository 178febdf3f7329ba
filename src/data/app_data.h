// State that more than one thread touches: the device service, the detected devices, the
// saved content rows, detection state, thumbnail generations, the export stop flag and
// the mutex and condition of every hand-off between a worker and the GUI thread.
#pragma once

#include <atomic>

#include <wx/thread.h>

#include "data/current_device_list.h"
#include "data/public_list_view_copy.h"
#include "device/device_service.h"

class wxEvtHandler;

/// Static members only; constructed before main in the order declared here.
class AppData {
public:
    AppData() = delete;

    /// Makes the row copy own its items; always true. Called once at start-up.
    static bool Init();

    /// Counts a thumbnail loader as alive, on the GUI thread before it runs. False when the
    /// main frame is closing: the loader must then not be started.
    static bool RkBeginWorker();
    /// The last act of a thumbnail loader (or the undoing of RkBeginWorker when the thread
    /// could not start). When the frame is closing and no worker is left, queues thread
    /// event 700 to `close_target` (the main frame; null skips it).
    static void RkEndWorker(wxEvtHandler* close_target);
    /// Starts the bookkeeping of a detection (detecting_device 0 -> 1), on the GUI thread.
    /// False when the frame is closing: no detection may start then.
    static bool RkBeginDetection();
    /// The last act of a detection thread (or the undoing when it could not start): back
    /// to 0 once no detection runs, or, when the frame is closing and no worker is left,
    /// 700 queued to `close_target`.
    static void RkEndDetection(wxEvtHandler* close_target);
    /// Decides a close request of the main frame: true to destroy the frame now, false when
    /// it is deferred until the last worker has ended (or a close is already under way).
    static bool RkRequestClose();
    /// Increments both thumbnail generations, each under its count lock.
    static void RkNextPictureGenerations();
    /// Whether the main frame is closing (detecting_device is kDetectionClosing); takes
    /// detecting_device_lock_ itself, so the caller must not hold it.
    static bool IsClosing();

    /// The values of detecting_device.
    static constexpr int kDetectionIdle = 0;     // no detection runs
    static constexpr int kDetectionRunning = 1;  // a detection runs
    static constexpr int kDetectionClosing = 2;  // the main frame is closing

    /// The device service; its table lives from before main to the end of the program.
    static DeviceService device_service_;
    /// The saved rows of the content list (GUI thread only).
    static PublicListViewCopy public_list_view_copy_;
    /// The devices of the last detection; guarded by current_device_list_lock_.
    static CurrentDeviceList current_device_list_;

    static wxMutex current_device_list_lock_;
    static wxMutex detecting_device_lock_;
    static wxMutex load_camera_roll_picture_count_lock_;
    static wxMutex load_camera_roll_picture_begin_lock_;
    static wxCondition load_camera_roll_picture_begin_cond_;
    static wxMutex load_camera_roll_picture_end_lock_;
    static wxCondition load_camera_roll_picture_end_cond_;
    static wxMutex load_photo_picture_count_lock_;
    static wxMutex load_photo_picture_begin_lock_;
    static wxCondition load_photo_picture_begin_cond_;
    static wxMutex load_photo_picture_end_lock_;
    static wxCondition load_photo_picture_end_cond_;
    static wxMutex stop_export_device_file_lock_;
    static wxMutex show_file_exist_dialog_lock_;
    static wxCondition show_file_exist_dialog_cond_;
    static wxMutex update_current_export_file_lock_;
    static wxCondition update_current_export_file_cond_;
    static wxMutex update_current_progress_step_lock_;
    static wxCondition update_current_progress_step_cond_;
    static wxMutex export_complete_lock_;
    static wxCondition export_complete_cond_;
    static wxMutex export_stop_lock_;
    static wxCondition export_stop_cond_;

    /// kDetectionIdle, kDetectionRunning, or kDetectionClosing once the main frame was asked
    /// to close while a worker ran, or is being destroyed. Guarded by detecting_device_lock_.
    static int detecting_device;
    /// Generation of the camera-roll thumbnail loading; guarded by its count lock.
    static int load_camera_roll_picture_count_;
    /// Generation of the photo thumbnail loading; guarded by its count lock.
    static int load_photo_picture_count_;
    /// The user asked the running export to stop. Atomic, so that the GUI thread sets it
    /// without waiting for a worker that holds stop_export_device_file_lock_ during a copy.
    static std::atomic<bool> stop_export_device_file_;

    /// Detection threads started and not yet ended; guarded by detecting_device_lock_.
    static int live_detections_;
    /// Workers (detections and thumbnail loaders) started and not yet ended, which the
    /// close of the main frame waits for; guarded by detecting_device_lock_.
    static int live_workers_;
};
