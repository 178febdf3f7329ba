// The shared state. Definitions stay in this order: it is the order of construction
// (device service first, its table given back last) and the reverse of destruction.
#include "data/app_data.h"

#include <wx/event.h>

#include "data/ids.h"

DeviceService AppData::device_service_;
PublicListViewCopy AppData::public_list_view_copy_;
CurrentDeviceList AppData::current_device_list_;

wxMutex AppData::current_device_list_lock_;
wxMutex AppData::detecting_device_lock_;
wxMutex AppData::load_camera_roll_picture_count_lock_;
wxMutex AppData::load_camera_roll_picture_begin_lock_;
wxCondition AppData::load_camera_roll_picture_begin_cond_(load_camera_roll_picture_begin_lock_);
wxMutex AppData::load_camera_roll_picture_end_lock_;
wxCondition AppData::load_camera_roll_picture_end_cond_(load_camera_roll_picture_end_lock_);
wxMutex AppData::load_photo_picture_count_lock_;
wxMutex AppData::load_photo_picture_begin_lock_;
wxCondition AppData::load_photo_picture_begin_cond_(load_photo_picture_begin_lock_);
wxMutex AppData::load_photo_picture_end_lock_;
wxCondition AppData::load_photo_picture_end_cond_(load_photo_picture_end_lock_);
wxMutex AppData::stop_export_device_file_lock_;
wxMutex AppData::show_file_exist_dialog_lock_;
wxCondition AppData::show_file_exist_dialog_cond_(show_file_exist_dialog_lock_);
wxMutex AppData::update_current_export_file_lock_;
wxCondition AppData::update_current_export_file_cond_(update_current_export_file_lock_);
wxMutex AppData::update_current_progress_step_lock_;
wxCondition AppData::update_current_progress_step_cond_(update_current_progress_step_lock_);
wxMutex AppData::export_complete_lock_;
wxCondition AppData::export_complete_cond_(export_complete_lock_);
wxMutex AppData::export_stop_lock_;
wxCondition AppData::export_stop_cond_(export_stop_lock_);

int AppData::detecting_device = 0;
int AppData::load_camera_roll_picture_count_ = 0;
int AppData::load_photo_picture_count_ = 0;
std::atomic<bool> AppData::stop_export_device_file_{false};
int AppData::live_detections_ = 0;
int AppData::live_workers_ = 0;

namespace {

// Called under detecting_device_lock_, so that a close request racing with the end of a
// worker either sees it alive or finds 700 already queued.
void QueueSafeCloseWhenLast(wxEvtHandler* close_target) {
    if (AppData::detecting_device == AppData::kDetectionClosing && AppData::live_workers_ == 0 &&
        close_target)
        wxQueueEvent(close_target, new wxThreadEvent(wxEVT_THREAD, ids::kSafeClose));
}

}  // namespace

bool AppData::Init() {
    // The row copy owns its items from construction on (removing or clearing deletes
    // them), so nothing is left to switch on here.
    return true;
}

bool AppData::RkBeginWorker() {
    wxMutexLocker lock(detecting_device_lock_);
    if (detecting_device == kDetectionClosing) return false;
    ++live_workers_;
    return true;
}

void AppData::RkEndWorker(wxEvtHandler* close_target) {
    wxMutexLocker lock(detecting_device_lock_);
    if (live_workers_ > 0) --live_workers_;
    QueueSafeCloseWhenLast(close_target);
}

bool AppData::RkBeginDetection() {
    wxMutexLocker lock(detecting_device_lock_);
    if (detecting_device == kDetectionClosing) return false;
    detecting_device = kDetectionRunning;
    ++live_detections_;
    ++live_workers_;
    return true;
}

void AppData::RkEndDetection(wxEvtHandler* close_target) {
    wxMutexLocker lock(detecting_device_lock_);
    if (live_detections_ > 0) --live_detections_;
    if (live_workers_ > 0) --live_workers_;
    if (detecting_device == kDetectionClosing)
        QueueSafeCloseWhenLast(close_target);
    else if (live_detections_ == 0)
        detecting_device = kDetectionIdle;
}

bool AppData::RkRequestClose() {
    wxMutexLocker lock(detecting_device_lock_);
    // A close already under way (deferred, or the frame being destroyed) changes nothing.
    if (detecting_device == kDetectionClosing) return false;
    detecting_device = kDetectionClosing;
    return live_workers_ == 0;
}

void AppData::RkNextPictureGenerations() {
    {
        wxMutexLocker lock(load_camera_roll_picture_count_lock_);
        ++load_camera_roll_picture_count_;
    }
    wxMutexLocker lock(load_photo_picture_count_lock_);
    ++load_photo_picture_count_;
}

bool AppData::IsClosing() {
    wxMutexLocker lock(detecting_device_lock_);
    return detecting_device == kDetectionClosing;
}
