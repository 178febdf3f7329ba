/* EPUB packer: turns an unpacked book folder, as a device keeps it, into one EPUB file. */
#ifndef ZU_VAVIR_H
#define ZU_VAVIR_H

#ifdef __cplusplus
extern "C" {
#endif

/** Results of Hv_CreateEpubFromDir. */
enum {
    HV_EPUB_OK = 0,
    /** An argument is NULL or empty, or the folder is missing or is not a folder (a symlink
     *  counts as none). */
    HV_EPUB_NO_FOLDER = 1,
    /** The folder holds no regular "mimetype" or "META-INF/container.xml", or a path inside it
     *  that is not UTF-8. */
    HV_EPUB_NOT_A_BOOK = 2,
    /** Reading the folder, or writing or placing the package, failed. */
    HV_EPUB_IO_FAILED = 3
};

/** Packs the regular files under folder (UTF-8, a trailing "/" allowed; links are not followed)
 *  into an EPUB file at file (UTF-8): "mimetype" first and stored, "META-INF/container.xml"
 *  next, the rest in bytewise order of their paths. The package is written beside file and
 *  renamed onto it; on any failure nothing is left and an existing file is untouched. */
int Hv_CreateEpubFromDir(const char* folder, const char* file);

#ifdef __cplusplus
}
#endif

#endif /* ZU_VAVIR_H */
