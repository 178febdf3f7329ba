// Folder removal never follows a link out of the folder it is given; file sizes are 0 for
// anything that is not a readable regular file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ra_dizi.h"
#include "sandbox.h"
#include "sim_device_builder.h"

namespace {

namespace fs = std::filesystem;
using trovel::test::Sandbox;

// A file that cannot be opened reads as an empty string, so a kept file that has vanished fails
// the comparison with its text.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    simdev::WriteFileBytes(file, bytes);
}

// A folder the removal must not reach into, with what it holds.
fs::path Outside(const fs::path& work) {
    // One file sits at the top and one a level down, so both a removal that enters the folder and
    // one that recurses further would show.
    Put(work / "outside/keep.txt", "keep");
    Put(work / "outside/deeper/also.txt", "also");
    return work / "outside";
}

void ExpectOutsideIntact(const fs::path& outside) {
    EXPECT_EQ(ReadAll(outside / "keep.txt"), "keep");
    EXPECT_EQ(ReadAll(outside / "deeper/also.txt"), "also");
}

}  // namespace

TEST(HvDeleteDir, RemovesTheTreeAndItsLinksButNothingTheyPointAt) {
    // Each spelling of the path gets its own fresh tree, because the first run deletes what it is
    // given.
    for (const std::string suffix : {"", "/"}) {
        SCOPED_TRACE("given as folder" + suffix);
        const fs::path work = Sandbox::Current().FreshDir("delete");
        const fs::path outside = Outside(work);
        const fs::path tree = work / "Title.epub.dir";
        Put(tree / "mimetype", "application/epub+zip");
        Put(tree / "OEBPS/chapter 1.xhtml", "x");
        Put(tree / "OEBPS/.hidden", "h");
        Put(tree / "深い/フォルダ/本.txt", "n");
        fs::create_directories(tree / "empty");
        Put(tree / "locked/inside.txt", "l");
        // Without write permission on the folder, an ordinary user cannot unlink inside.txt, which
        // makes the first removal fail.
        fs::permissions(tree / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        // The links lead to a folder, to a file and to nothing. Following the first would empty
        // the outside folder, and the dangling one is missed by any existence check that follows
        // links.
        fs::create_directory_symlink(outside, tree / "OEBPS/to-outside");
        fs::create_symlink(outside / "keep.txt", tree / "to-file");
        fs::create_symlink(work / "nowhere", tree / "dangling");
        // A FIFO is neither a regular file nor a folder, and opening one for reading can block
        // until a writer appears, so it has to be unlinked by name.
        ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0600), 0);

        const int result = HvDeleteDir((tree.string() + suffix).c_str());
        // Removing from a read-only folder needs root's override; others can't empty it.
        if (geteuid() != 0) {
            // The second call starts from whatever the failed one left behind. The locked folder
            // must still be there, since fs::permissions throws on a missing path.
            EXPECT_EQ(result, HV_DELETE_DIR_FAILED);
            fs::permissions(tree / "locked", fs::perms::owner_all);
            EXPECT_EQ(HvDeleteDir(tree.c_str()), HV_DELETE_DIR_OK);
        } else {
            EXPECT_EQ(result, HV_DELETE_DIR_OK);
        }
        // symlink_status looks at the name itself, so even a dangling link left in the tree's
        // place would count as existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
        ExpectOutsideIntact(outside);
        EXPECT_TRUE(fs::exists(work / "outside/deeper"));
    }
}

TEST(HvDeleteDir, RefusesWhatIsNotAFolderAndReportsAMissingOne) {
    const fs::path work = Sandbox::Current().FreshDir("refuse");
    const fs::path outside = Outside(work);
    fs::create_directory_symlink(outside, work / "link-to-folder");
    Put(work / "file.txt", "file");

    struct Case {
        std::string path;
        int result;
    };
    // A trailing slash makes the system resolve the link to its target folder, so the slash
    // spellings must be refused as well. The double slash catches handling that strips just one.
    const std::vector<Case> cases = {
        {(work / "link-to-folder").string(), HV_DELETE_DIR_NOT_A_FOLDER},
        {(work / "link-to-folder").string() + "/", HV_DELETE_DIR_NOT_A_FOLDER},
        {(work / "link-to-folder").string() + "//", HV_DELETE_DIR_NOT_A_FOLDER},
        {(work / "file.txt").string(), HV_DELETE_DIR_NOT_A_FOLDER},
        {(work / "missing").string(), HV_DELETE_DIR_MISSING},
        {(work / "missing/deeper").string(), HV_DELETE_DIR_MISSING},
        {"", HV_DELETE_DIR_MISSING},
    };
    // The link, the file and the outside folder are checked again after each case, so damage is
    // reported with the path that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(HvDeleteDir(c.path.c_str()), c.result);
        EXPECT_TRUE(fs::is_symlink(work / "link-to-folder"));
        EXPECT_EQ(ReadAll(work / "file.txt"), "file");
        ExpectOutsideIntact(outside);
    }
    // Null stands apart from the table because a std::string cannot be built from it.
    EXPECT_EQ(HvDeleteDir(nullptr), HV_DELETE_DIR_MISSING);
}

TEST(HvGetFileSize, SizeOfRegularFilesOnlyElseZero) {
    const fs::path work = Sandbox::Current().FreshDir("size");
    Put(work / "file.bin", std::string(12345, 'x'));
    Put(work / "empty", "");
    Put(work / "名前.jpg", "abc");
    // Sizes do follow links: link.bin must report the 12345 bytes of its target, not the length of
    // the link's own text.
    fs::create_symlink(work / "file.bin", work / "link.bin");
    fs::create_symlink(work / "nowhere", work / "dangling");
    fs::create_directories(work / "folder");

    const std::vector<std::pair<fs::path, uint64_t>> cases = {
        {work / "file.bin", 12345}, {work / "名前.jpg", 3}, {work / "link.bin", 12345},
        {work / "empty", 0},        {work / "missing", 0},  {work / "dangling", 0},
        {work / "folder", 0},
    };
    for (const auto& [path, size] : cases) EXPECT_EQ(HvGetFileSize(path.c_str()), size) << path;
    EXPECT_EQ(HvGetFileSize(nullptr), 0u);
    EXPECT_EQ(HvGetFileSize(""), 0u);
}
