/* Device-service library: the service table, the device object and the two
 * exported functions. Callers reach every operation through a fixed position
 * in a table of pointer-sized words, so the layouts below must never change. */
#ifndef HV_DEVICE_H
#define HV_DEVICE_H

#include <stddef.h>
#include <stdint.h>

#include <plist/plist.h>

#ifdef __cplusplus
extern "C" {
#endif

/** Copy progress: total bytes, bytes done, 1 on the last call; return -1 to stop, 0 to go on.
 *  The library passes NULL as the user pointer. */
typedef int (*HvExportFileCallback)(uint64_t total, uint64_t done, uint8_t finished, void* user);

typedef struct HvPodDevice HvPodDevice;

/** One device. Entry n is the n-th pointer-sized word; the library's own state follows the table.
 *  Every path and id is UTF-8 (device paths are relative to the device's media, "/" or "\"
 * separated). */
struct HvPodDevice {
    void* reserved0;
    void* reserved1;
    void* reserved2;
    void* reserved3;
    /** 4: opens the device with a local database folder: 0 success, 3 no device, 4 passcode lock,
     * else failure. */
    int (*Init)(HvPodDevice* device, const char* database_folder);
    /** 5: the information dictionary, a new tree the caller frees; NULL before a successful Init.
     */
    plist_t (*GetInfo)(HvPodDevice* device);
    /** 6: copies a device file to a local path: 0 done, -1 stopped by the callback, 3 device gone,
     * 1 other failure. */
    int (*ExportFile)(HvPodDevice* device, const char* src, const char* dst,
                      HvExportFileCallback cb);
    void* reserved7;
    /** 8: copies the contents of a device folder into a local folder (made when missing): 0, 3 or 1
     * as above. */
    int (*ExportDirectory)(HvPodDevice* device, const char* src, const char* dst);
    void* reserved9;
    void* reserved10;
    /* 11 to 21: the content lists, each a new tree the caller frees; NULL before Init or when
     * missing. */
    plist_t (*GetMusicList)(HvPodDevice* device, uint32_t a, uint32_t b);
    plist_t (*GetPlaylistList)(HvPodDevice* device, uint32_t a, uint32_t b);
    plist_t (*GetMovieList)(HvPodDevice* device, uint32_t a, uint32_t b);
    plist_t (*GetPodcastList)(HvPodDevice* device, uint32_t a, uint32_t b);
    plist_t (*GetTVShowList)(HvPodDevice* device, uint32_t a, uint32_t b);
    plist_t (*GetAudiobookList)(HvPodDevice* device, uint32_t a, uint32_t b);
    plist_t (*GetVoiceMemoList)(HvPodDevice* device, uint32_t a, uint32_t b);
    plist_t (*GetRingtoneList)(HvPodDevice* device, uint32_t a, uint32_t b);
    /** 19: takes the device alone. */
    plist_t (*GetPhotoList)(HvPodDevice* device);
    plist_t (*GetBookList)(HvPodDevice* device, uint32_t a, uint32_t b);
    plist_t (*GetCameraRollList)(HvPodDevice* device, uint32_t a, uint32_t b);
};

/** The service. Entry n is the n-th pointer-sized word. */
typedef struct HvPodDeviceService {
    /** 0: array of the connected devices' ids, a new tree the caller frees. */
    plist_t (*GetDeviceList)(void);
    /** 1: a new device object for an id (never NULL for a non-NULL id). */
    HvPodDevice* (*CreateDevice)(const char* id);
    /** 2: frees a device object; NULL is ignored. */
    void (*FreeDevice)(HvPodDevice* device);
} HvPodDeviceService;

/** The service table, kept for the whole run. */
HvPodDeviceService* CreatePodDeviceService(void);
/** Gives the table back; tables the library did not hand out and NULL are ignored. */
void FreePodDeviceService(HvPodDeviceService* service);

#ifdef __cplusplus
}
#define HV_DEVICE_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define HV_DEVICE_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* The positions are the contract: check every named entry. */
#define HV_DEVICE_CHECK_ENTRY(type, member, n)                             \
    HV_DEVICE_STATIC_ASSERT(offsetof(type, member) == (n) * sizeof(void*), \
                            #member " must be entry " #n)

HV_DEVICE_CHECK_ENTRY(HvPodDeviceService, GetDeviceList, 0);
HV_DEVICE_CHECK_ENTRY(HvPodDeviceService, CreateDevice, 1);
HV_DEVICE_CHECK_ENTRY(HvPodDeviceService, FreeDevice, 2);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, Init, 4);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetInfo, 5);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, ExportFile, 6);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, ExportDirectory, 8);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetMusicList, 11);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetPlaylistList, 12);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetMovieList, 13);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetPodcastList, 14);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetTVShowList, 15);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetAudiobookList, 16);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetVoiceMemoList, 17);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetRingtoneList, 18);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetPhotoList, 19);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetBookList, 20);
HV_DEVICE_CHECK_ENTRY(HvPodDevice, GetCameraRollList, 21);
HV_DEVICE_STATIC_ASSERT(sizeof(HvPodDevice) == 22 * sizeof(void*), "device table has 22 entries");
HV_DEVICE_STATIC_ASSERT(sizeof(HvPodDeviceService) == 3 * sizeof(void*),
                        "service table has 3 entries");
HV_DEVICE_STATIC_ASSERT(sizeof(void (*)(void)) == sizeof(void*), "entries are pointer-sized words");

#undef HV_DEVICE_CHECK_ENTRY

#endif /* HV_DEVICE_H */
