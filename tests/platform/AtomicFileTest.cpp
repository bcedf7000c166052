/*
 * Tries the atomic write and whole-file read on real files in a scratch folder. A write puts its
 * bytes in a temporary file beside the target, whose name begins with the target's, and then
 * renames it over the target, so the tests look at the folder's entries as well as at the
 * contents. Child processes made with fork() play the writers that were killed or have ended,
 * which ties these tests to POSIX systems.
 */
#include "platform/AtomicFile.h"

#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::test::ScratchFolder;
using platform::test::Slurp;

// Counts direct entries, folders included, so a forgotten temporary file shows up as one too many.
size_t CountEntries(const std::string& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// Looks for a longer name that starts with the target's; the target itself does not count. The
// target is a bare file name, not a path.
bool HasTemporary(const std::string& folder, const std::string& target)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != target && name.rfind(target, 0) == 0)
            return true;
    }
    return false;
}

TEST(AtomicFile, WritesAndReplacesWholeFiles)
{
    ScratchFolder scratch;
    const std::string path = scratch / "profiles.dat";
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 5 + 1 + 9 = 15 bytes.
    const std::string first("first\0with zero", 15);
    // Filled beforehand to show that a successful write empties it.
    std::string error = "stale";
    ASSERT_TRUE(platform::WriteFileAtomically(path, first, &error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(Slurp(path), first);

    // The rename puts a new file in the old one's place, so the permissions have to be carried
    // over on purpose.
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(platform::WriteFileAtomically(path, "second"));
    EXPECT_EQ(Slurp(path), "second");
    struct stat info { };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // a replaced file keeps its permissions

    ASSERT_TRUE(platform::WriteFileAtomically(path, ""));
    // Filled beforehand: reading an empty file must replace the old contents, not leave or extend
    // them.
    std::string bytes = "junk";
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(CountEntries(scratch.Path()), 1u); // no temporary file left behind
}

TEST(AtomicFile, FailuresNameTheFileAndKeepTheOldOne)
{
    ScratchFolder scratch;
    std::string error;
    const std::string missingFolder = scratch / "missing/profiles.dat";
    EXPECT_FALSE(platform::WriteFileAtomically(missingFolder, "x", &error));
    EXPECT_NE(error.find(missingFolder), std::string::npos) << error;

    // The rename cannot replace a folder: the write fails after the temporary file was written.
    scratch.Put("target/inside", "old");
    // The target holds a file, so a rename cannot take its place.
    const std::string folderTarget = scratch / "target";
    EXPECT_FALSE(platform::WriteFileAtomically(folderTarget, "new", &error));
    EXPECT_NE(error.find(folderTarget), std::string::npos) << error;
    EXPECT_EQ(Slurp(folderTarget + "/inside"), "old");
    EXPECT_EQ(CountEntries(scratch.Path()), 1u); // the temporary file was removed

    EXPECT_FALSE(platform::WriteFileAtomically("", "x", &error));

    std::string bytes;
    EXPECT_FALSE(platform::ReadWholeFile(scratch / "none.dat", bytes, &error));
    EXPECT_NE(error.find(scratch / "none.dat"), std::string::npos) << error;
    // On POSIX systems a folder can often be opened for reading and fails only at the read itself,
    // so this is a different failure from the missing file above.
    EXPECT_FALSE(platform::ReadWholeFile(folderTarget, bytes, &error));
    EXPECT_NE(error.find(folderTarget), std::string::npos) << error;
}

TEST(AtomicFile, WriterKilledMidWriteLeavesTheOldFileWhole)
{
    ScratchFolder scratch;
    const std::string path = scratch / "profiles.dat";
    const std::string oldContent(1000, 'o');
    ASSERT_TRUE(platform::WriteFileAtomically(path, oldContent));

    // 64 MiB keeps each temporary file on disk long enough for the parent's polling to find it.
    const size_t newSize = 64u << 20;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string big(newSize, 'n');
        // The child must not leave this loop, or it would go on running the tests as a second
        // process.
        for (;;)
            platform::WriteFileAtomically(path, big); // until killed
    }
    // Kill the writer while one of its temporary files is on disk.
    while (!HasTemporary(scratch.Path(), "profiles.dat") && waitpid(child, nullptr, WNOHANG) == 0) {
        usleep(200);
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The child may have finished some writes before the kill, so the old and the new contents are
    // both right, but nothing in between. The size, 1000 bytes or 64 MiB, tells which one to
    // compare.
    const std::string now = Slurp(path);
    if (now.size() == oldContent.size()) {
        EXPECT_EQ(now, oldContent);
    } else {
        ASSERT_EQ(now.size(), newSize);
        EXPECT_EQ(now.find_first_not_of('n'), std::string::npos);
    }
    // The stray temporary file does not stand in the way of the next write.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "after"));
    // The read shows that the new contents are in place, whatever the killed writer left beside
    // them.
    EXPECT_EQ(Slurp(path), "after");
}

// What killed writers leave goes with the next save of the file; what running writers are writing
// stays, and so does every other file.
TEST(AtomicFile, TheNextSaveRemovesOnlyTheLeftoversOfWritersThatAreGone)
{
    ScratchFolder scratch;
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // _exit ends the child without running exit handlers or flushing the test output copied from
    // the parent.
    if (gone == 0)
        _exit(0);
    // Waiting also frees the process id. Until then the ended child would still count as an
    // existing process, and its files as those of a running writer.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(getpid());
    // A leftover is named after the target, then ".tmp", the writer's process id and two more
    // numbers, joined by dashes. Names that differ in any part, such as "1x" for a number or a
    // third number at the end, must stay even though the process is gone.
    const struct {
        std::string name;
        bool stays;
    } files[] = {
        {"save.dat.tmp" + dead + "-0-123", false},
        {"save.dat.tmp" + dead + "-17-0", false},
        {"save.dat.tmp" + alive + "-0-123", true}, // a writer of this program
        {"save.dat.tmp1-0-5", true}, // a running process of another user
        {"save.dat.tmp", true},
        {"save.dat.tmp" + dead, true},
        {"save.dat.tmp" + dead + "-0-1x", true},
        {"save.dat.tmp" + dead + "-0-1-2", true},
        {"other.dat.tmp" + dead + "-0-123", true},
        {"xsave.dat.tmp" + dead + "-0-123", true},
    };
    for (const auto& file : files)
        scratch.Put(file.name, "left over");
    // A single ordinary save does the cleaning; no separate call is needed.
    ASSERT_TRUE(platform::WriteFileAtomically(scratch / "save.dat", "new"));
    for (const auto& file : files) {
        EXPECT_EQ(std::filesystem::exists(scratch / file.name), file.stays) << file.name;
    }
    EXPECT_EQ(Slurp(scratch / "save.dat"), "new");
}

} // namespace
