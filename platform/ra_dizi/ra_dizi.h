/* Local file helpers: removing a folder tree and reading a file's size. */
#ifndef RA_DIZI_H
#define RA_DIZI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/** Results of HvDeleteDir. */
enum {
    HV_DELETE_DIR_OK = 0,
    /** Nothing exists at the path (or it is NULL or empty). */
    HV_DELETE_DIR_MISSING = 1,
    /** The path is a symlink or something else that is not a folder; it is left alone. */
    HV_DELETE_DIR_NOT_A_FOLDER = 2,
    /** Something could not be removed; whatever could be is gone. */
    HV_DELETE_DIR_FAILED = 3
};

/** Removes the folder (UTF-8, a trailing "/" allowed) and everything in it. Symlinks are never
 *  followed: a link inside is removed as a link, and a folder given as a link is refused. */
int HvDeleteDir(const char* folder);

/** The size in bytes of the regular file at path (UTF-8, symlinks followed); 0 when there is
 *  none or it cannot be read. */
uint64_t HvGetFileSize(const char* path);

#ifdef __cplusplus
}
#endif

#endif /* RA_DIZI_H */
