/*
 * Tries the library's file layer on real files, from one File up to the helpers built around it.
 * It first fixes what open modes, text conversion and seeks do to the bytes, then goes on to
 * folders, fallback names, wildcard searches and path text. Nearly every test works in its own
 * TestFolder and checks the outcome on disk. The fallback tests also write to the program's
 * folder, which the whole process shares, so they remove those files and put an overridden folder
 * back.
 */
#include "library/File.h"

#include "TestFolder.h"
#include "library/DirectorySearch.h"
#include "library/FileExists.h"
#include "library/FileSystem.h"
#include "library/IoLog.h"
#include "library/LogStream.h"
#include "library/OpenWithFallbacks.h"
#include "library/PathBuffer.h"
#include "library/PathText.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;
using tovak::test::read_file;
using tovak::test::TestFolder;
using tovak::test::write_file;

namespace {

// Reads until a read returns 0, which stands for the end. The chunk size is the caller's choice,
// so a test can place the border between two reads wherever it wants, such as between "\r" and
// "\n".
std::string read_all(tovak::File& file, size_t chunk)
{
    std::string out;
    std::vector<char> buffer(chunk);
    for (;;) {
        size_t n = file.read(buffer.data(), chunk);
        if (n == 0)
            break;
        out.append(buffer.data(), n);
    }
    return out;
}

TEST(File, OpenModesSelectAccessCreationAndTruncation)
{
    struct Case {
        int mode;
        bool opens;
        const char* after; // the file's content after writing "xy" (null: not written)
    };
    // Only modes with in or out open a file, and app needs out. Plain out keeps the old content
    // and writes from the start, so "xy" over "abcdef" gives "xycdef"; trunc empties the file
    // first, while app and ate write at its end and give "abcdefxy".
    const Case cases[] = {
        {0, false, nullptr},
        {tovak::mode_ate, false, nullptr},
        {tovak::mode_binary, false, nullptr},
        {tovak::mode_app, false, nullptr},
        {tovak::mode_in | tovak::mode_app, false, nullptr},
        {tovak::mode_in, true, nullptr},
        {tovak::mode_out, true, "xycdef"},
        {tovak::mode_out | tovak::mode_trunc, true, "xy"},
        {tovak::mode_out | tovak::mode_app, true, "abcdefxy"},
        {tovak::mode_out | tovak::mode_ate, true, "abcdefxy"},
        {tovak::mode_in | tovak::mode_out, true, "xycdef"},
        {tovak::mode_in | tovak::mode_out | tovak::mode_trunc, true, "xy"},
        // A file that must be new is not opened where one exists, nor is one only read.
        {tovak::mode_out | tovak::mode_trunc | tovak::mode_noreplace, false, nullptr},
        {tovak::mode_in | tovak::mode_noreplace, false, nullptr},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string path = folder / "modes.bin";
        // Written anew for each case, because the case before may have changed it.
        write_file(path, "abcdef");
        tovak::File file;
        // Binary is added to each case so that line-end conversion plays no part in the result.
        EXPECT_EQ(file.open_mode(path.c_str(), c.mode | tovak::mode_binary), c.opens);
        EXPECT_EQ(file.is_open(), c.opens);
        if (c.after) {
            EXPECT_EQ(file.write("xy", 2), 2u);
            // Closed before the content is compared, so that nothing written can still be waiting
            // in the file object.
            file.close_file();
            EXPECT_EQ(read_file(path), c.after);
        }
    }
    tovak::File missing;
    // Opening for reading must fail on a missing file and must not create it, which the next check
    // confirms.
    EXPECT_FALSE(missing.open_mode((folder / "missing.bin").c_str(), tovak::mode_in));
    EXPECT_FALSE(fs::exists(folder / "missing.bin"));
    tovak::File created;
    EXPECT_TRUE(created.open_mode((folder / "new.bin").c_str(), tovak::mode_out));
    EXPECT_TRUE(fs::exists(folder / "new.bin"));
    EXPECT_FALSE(created.open_mode((folder / "new.bin").c_str(), tovak::mode_out)) << "already open";
    // The last two cases were refused, so the file must still hold what was written just before
    // them; truncating before refusing would have emptied it.
    EXPECT_EQ(read_file(folder / "modes.bin"), "abcdef") << "kept by the refused new file";
    tovak::File fresh;
    // The same mode that was refused for modes.bin succeeds here, because this name is still free.
    EXPECT_TRUE(
        fresh.open_mode((folder / "fresh.bin").c_str(), tovak::mode_out | tovak::mode_trunc | tovak::mode_noreplace));
    tovak::File directory;
    EXPECT_FALSE(directory.open_mode(folder.str().c_str(), tovak::mode_in)) << "folders are not files";
}

TEST(File, TextModeReadsConvertLineEndsAndStopAtCtrlZ)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Only the pair "\r\n" becomes "\n"; a lone "\r" stays, even as the last byte. The byte 0x1A
    // ends the text, so "cd" is not read. That literal is split because "\x1acd" would be taken as
    // one long escape.
    const Case cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\rb"},
        {"ab\x1a"
         "cd",
            "ab"},
        {"\r\n\r\n", "\n\n"},
        {"x\r", "x\r"},
        {"line1\r\nline2\r\n", "line1\nline2\n"},
    };
    TestFolder folder;
    std::string path = folder / "text.txt";
    for (const Case& c : cases) {
        // Small chunks split the pairs: with 2, "a\r\nb" comes as "a\r" and "\nb", so a read that
        // ends on "\r" has to look at the byte after it before deciding.
        for (size_t chunk : {1u, 2u, 3u, 64u}) {
            SCOPED_TRACE(c.bytes + " chunk " + std::to_string(chunk));
            write_file(path, c.bytes);
            tovak::File file;
            ASSERT_TRUE(file.open_mode(path.c_str(), tovak::mode_in));
            EXPECT_EQ(read_all(file, chunk), c.text);
        }
    }
    write_file(path, "a\r\nb");
    tovak::File binary;
    ASSERT_TRUE(binary.open_mode(path.c_str(), tovak::mode_in | tovak::mode_binary));
    EXPECT_EQ(read_all(binary, 64), "a\r\nb");
    tovak::File text;
    ASSERT_TRUE(text.open_mode(path.c_str(), tovak::mode_in));
    const std::string lines = "a\nb";
    // Counts the bytes the text takes on disk: in text mode "\n" is stored as "\r\n", so three
    // characters need four bytes, while in binary mode they need three.
    EXPECT_EQ(text.disk_length(lines.data(), lines.data() + lines.size()), 4u);
    EXPECT_EQ(binary.disk_length(lines.data(), lines.data() + lines.size()), 3u);
}

TEST(File, SeekChecksItsBoundsAndDirections)
{
    TestFolder folder;
    std::string path = folder / "seek.bin";
    write_file(path, "0123456789");
    tovak::File file;
    ASSERT_TRUE(file.open_mode(path.c_str(), tovak::mode_in | tovak::mode_binary));
    EXPECT_EQ(file.size(), 10u);
    // The position is 0 after opening, so one step back would lie before the start and is refused
    // with -1. A seek that succeeds returns the new position counted from the start.
    EXPECT_EQ(file.seek(-1, tovak::seek_current), -1);
    EXPECT_EQ(file.seek(-1, tovak::seek_begin), -1);
    // Ten back from the end of a ten-byte file is exactly the start and still allowed; eleven is
    // one too many.
    EXPECT_EQ(file.seek(-10, tovak::seek_end), 0);
    EXPECT_EQ(file.seek(-11, tovak::seek_end), -1);
    EXPECT_EQ(file.seek(4, tovak::seek_begin), 4);
    EXPECT_EQ(file.seek(2, tovak::seek_current), 6);
    // 3 is not a known direction. The read that follows gets '6', the byte at the position reached
    // by 4 + 2, so a refused seek leaves the position alone.
    EXPECT_EQ(file.seek(0, 3), -1);
    char c = 0;
    EXPECT_EQ(file.read(&c, 1), 1u);
    EXPECT_EQ(c, '6');
}

// Fills the log while no file may grow: every write of the log file fails.
[[noreturn]] void log_with_no_room()
{
    // Written and flushed while files may still grow, so the log is open before its writes begin
    // to fail.
    tovak::io::io_error_log() << "the log file is open" << std::endl;
    tovak::flush_log_stream();
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write just returns an error, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Zeroed, so both the soft and the hard limit are 0. The process cannot simply raise them
    // again, which is one reason to run this in a process of its own.
    rlimit limit{};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Each record ends in a flush that fails and is reported. Were the report written to the same
    // log, it would fail and report again without end, and the exit below would not be reached.
    for (int i = 0; i < 100; ++i)
        tovak::io::io_error_log() << "record " << i << " cannot be written" << std::endl;
    tovak::flush_log_stream();
    // Ends at once, without exit handlers or static destructors, so code 0 says just that the loop
    // and the last flush came back.
    std::_Exit(0);
}

// The log is a file too: when its own writes fail (a full disk), the failure report must not
// write to it again from inside the report.
TEST(FileDeathTest, AFailingLogFileEndsItsOwnFailureReports)
{
    // In this style GoogleTest starts the test program afresh for the child instead of only
    // forking, so it does not inherit threads or locks from the tests before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(log_with_no_room(), testing::ExitedWithCode(0), "");
}

TEST(FileSystem, CreateDirectoriesMakesOnlyTheRealFolders)
{
    TestFolder folder;
    // The last part of the path is taken as a file name, so "a" and "a/b" are made but file.dat is
    // not.
    EXPECT_TRUE(tovak::create_directories((folder / "a/b/file.dat").c_str()));
    EXPECT_TRUE(fs::is_directory(folder.path() / "a/b"));
    EXPECT_FALSE(fs::exists(folder.path() / "a/b/file.dat"));
    // Backslashes separate folders too. The path is walked part by part: x is made, ".." steps
    // back out of it, and c is made beside it.
    std::string backslashed = folder.str() + "\\x\\..\\c\\file.dat";
    EXPECT_TRUE(tovak::create_directories(backslashed.c_str()));
    EXPECT_TRUE(fs::is_directory(folder.path() / "x"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "c"));
    // Without a folder in the path there is nothing to make, and that counts as success.
    EXPECT_TRUE(tovak::create_directories("file-without-folder.dat"));
    write_file(folder / "plain", "");
    // "plain" is a file, so no folder can be made below it and the call reports failure.
    EXPECT_FALSE(tovak::create_directories((folder / "plain/sub/file.dat").c_str()));
}

TEST(FileSystem, RemoveDirectoryTreeDeletesEverythingButNeverFollowsLinks)
{
    TestFolder folder;
    fs::create_directories(folder.path() / "tree/sub");
    fs::create_directories(folder.path() / "outside");
    write_file(folder / "outside/keep.txt", "keep");
    write_file(folder / "tree/sub/a.txt", "a");
    write_file(folder / "tree/readonly.txt", "r");
    // On POSIX systems removing a file needs write permission on its folder, not on the file, but
    // a tree with read-only files must go all the same.
    fs::permissions(folder.path() / "tree/readonly.txt", fs::perms::owner_read);
    // The tree holds a link to a folder and one to a file, both leading outside. The links
    // themselves have to go, while what they point to stays.
    fs::create_directory_symlink(folder.path() / "outside", folder.path() / "tree/link");
    fs::create_symlink(folder.path() / "outside/keep.txt", folder.path() / "tree/sub/filelink");

    // The path ends in a slash on purpose: the tree is still found and removed.
    EXPECT_TRUE(tovak::remove_directory_tree((folder.str() + "/tree/").c_str()));
    EXPECT_FALSE(fs::exists(folder.path() / "tree"));
    EXPECT_EQ(read_file(folder / "outside/keep.txt"), "keep");

    EXPECT_FALSE(tovak::remove_directory_tree((folder / "missing").c_str()));
    EXPECT_FALSE(tovak::remove_directory_tree(""));
    fs::create_directory_symlink(folder.path() / "outside", folder.path() / "toplink");
    // A link given as the tree itself is refused, since going into it would empty the folder it
    // points to.
    EXPECT_FALSE(tovak::remove_directory_tree((folder / "toplink").c_str()));
    EXPECT_TRUE(fs::exists(folder.path() / "outside/keep.txt"));
}

TEST(FileSystem, MoveDeleteAndExistence)
{
    TestFolder folder;
    write_file(folder / "from.txt", "data");
    EXPECT_TRUE(tovak::path_exists((folder / "from.txt").c_str()));
    // The target's folders do not exist yet; move_file makes them on the way.
    EXPECT_TRUE(tovak::move_file((folder / "from.txt").c_str(), (folder / "new/deeper/to.txt").c_str()));
    EXPECT_FALSE(tovak::path_exists((folder / "from.txt").c_str()));
    EXPECT_EQ(read_file(folder / "new/deeper/to.txt"), "data");
    EXPECT_TRUE(tovak::delete_file((folder / "new/deeper/to.txt").c_str()));
    // The file is gone after the first call, so deleting it again reports failure.
    EXPECT_FALSE(tovak::delete_file((folder / "new/deeper/to.txt").c_str()));
    EXPECT_FALSE(tovak::delete_file((folder / "new").c_str())) << "folders are not deleted as files";
}

TEST(FileSystem, CurrentDirectoryAsTextMatchesTheBufferForm)
{
    tovak::PathBuffer buffer;
    ASSERT_GT(tovak::current_directory(buffer), 0u);
    // The overload that returns text must agree with the one that fills a buffer, whose length was
    // checked first because 0 would mean there is nothing to compare.
    EXPECT_EQ(tovak::current_directory(), std::string(buffer.view()));
}

TEST(OpenWithFallbacks, WritingKeepsThePreviousFileAndFallsBackInOrder)
{
    TestFolder folder;
    std::string program = platform::ProgramFolder();
    // A name without a folder is opened in the program's folder, so the previous file is placed
    // there.
    write_file(program + "/game.log", "old run");
    {
        // The inner block closes the file at its end, before the content is read back.
        tovak::File file;
        ASSERT_TRUE(tovak::open_with_fallbacks(file, "game.log", tovak::mode_out | tovak::mode_trunc));
        file.write("new run", 7);
    }
    EXPECT_EQ(read_file(program + "/game.log"), "new run");
    EXPECT_EQ(read_file(program + "/game.prev.log"), "old run");

    // A name that cannot be opened gets a unique name beside it.
    fs::create_directory(folder.path() / "game.log");
    // A folder now holds the name game.log. The name of its backup is taken by a folder that is
    // not empty, which a rename cannot replace, so game.log cannot be moved out of the way and
    // game_1.log is used.
    fs::create_directories(folder.path() / "game.prev.log/full");
    {
        tovak::File file;
        ASSERT_TRUE(
            tovak::open_with_fallbacks(file, (folder / "game.log").c_str(), tovak::mode_out | tovak::mode_trunc));
    }
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "game_1.log"));

    // A folder that cannot hold files: the program's folder is next.
    write_file(folder / "plain", "");
    {
        tovak::File file;
        ASSERT_TRUE(tovak::open_with_fallbacks(
            file, (folder / "plain/other.log").c_str(), tovak::mode_out | tovak::mode_trunc));
    }
    // Only the file's name is carried over to the next place; the folder that could not be used is
    // dropped.
    EXPECT_TRUE(fs::is_regular_file(program + "/other.log"));

    // Without the program's folder the user's application-data folder follows, in a folder named
    // after the file.
    platform::OverrideProgramFolder((folder / "plain/none").c_str());
    {
        tovak::File file;
        EXPECT_TRUE(tovak::open_with_fallbacks(file, "third.log", tovak::mode_out | tovak::mode_trunc));
    }
    // Put back before the checks below, which look in the real program folder again, and for the
    // tests that come later.
    platform::OverrideProgramFolder(program);
    EXPECT_TRUE(fs::is_regular_file(platform::UserDataFolder() + "/third/third.log"));
    // The program's folder is shared, and a leftover game.log would be taken for a previous run's
    // file.
    fs::remove(program + "/game.log");
    fs::remove(program + "/game.prev.log");
    fs::remove(program + "/other.log");
}

// Two programs starting at once: the other one's log appeared after this one moved the last run's
// away. The new file must not write over it but take a name of its own.
TEST(OpenWithFallbacks, ANewFileWhoseNameWasJustTakenGetsANameOfItsOwn)
{
    TestFolder folder;
    write_file(folder / "game.log", "the other run");
    // The last run's copy cannot be replaced, so the name stays taken when it is opened.
    fs::create_directories(folder.path() / "game.prev.log/full");
    {
        tovak::File file;
        // noreplace refuses the taken name where trunc alone would empty the other run's file, so
        // the fallback goes on to game_1.log.
        ASSERT_TRUE(tovak::open_with_fallbacks(
            file, (folder / "game.log").c_str(), tovak::mode_out | tovak::mode_trunc | tovak::mode_noreplace));
        file.write("this run", 8);
    }
    EXPECT_EQ(read_file(folder / "game.log"), "the other run");
    EXPECT_EQ(read_file(folder / "game_1.log"), "this run");
}

TEST(OpenWithFallbacks, ReadingLooksOnlyWhereThePathPoints)
{
    TestFolder folder;
    std::string program = platform::ProgramFolder();
    write_file(program + "/settings.ini", "program");
    fs::create_directories(folder.path() / "data");
    write_file(folder / "data/x.ini", "data");
    tovak::File file;
    // Reading tries the program's folder for a bare name, just as writing does.
    EXPECT_TRUE(tovak::open_with_fallbacks(file, "settings.ini", tovak::mode_in));
    // The same object is used again, and a File that is still open refuses another open.
    file.close_file();
    EXPECT_TRUE(tovak::open_with_fallbacks(file, (folder / "data\\x.ini").c_str(), tovak::mode_in));
    file.close_file();
    // x.ini exists only in the data folder. Neither the full path beside it nor the bare name may
    // find it there, as reading does not search subfolders or make up other names.
    EXPECT_FALSE(tovak::open_with_fallbacks(file, (folder / "x.ini").c_str(), tovak::mode_in));
    EXPECT_FALSE(tovak::open_with_fallbacks(file, "x.ini", tovak::mode_in));
    fs::remove(program + "/settings.ini");
}

TEST(DirectorySearch, MatchesWildcardsByKind)
{
    TestFolder folder;
    // A folder whose name ends in .log, so that only the kind of entry, not the pattern, can tell
    // it from the files.
    fs::create_directories(folder.path() / "logs/sub.log");
    write_file(folder / "logs/a.log", "");
    write_file(folder / "logs/B.LOG", "");
    write_file(folder / "logs/c.txt", "");

    std::string logs = folder / "logs";
    auto names = [](const tovak::DirectorySearch& search) {
        std::vector<std::string> out;
        for (auto it = search.begin(); it != search.end(); ++it)
            out.push_back(it->name);
        return out;
    };
    tovak::DirectorySearch files((logs + "\\*.log").c_str(), tovak::DirectorySearch::files);
    // The pattern ignores case, so B.LOG matches "*.log". The names come in byte order, where
    // capitals stand before small letters.
    EXPECT_EQ(names(files), (std::vector<std::string>{"B.LOG", "a.log"}));
    EXPECT_EQ((*files.begin()).path(), logs + "/B.LOG");
    EXPECT_FALSE(files.begin()->is_folder());

    tovak::DirectorySearch folders((logs + "/*.*").c_str(), tovak::DirectorySearch::folders);
    // "." and ".." are listed as folders like the others, so a caller that walks down a tree has
    // to skip them.
    EXPECT_EQ(names(folders), (std::vector<std::string>{".", "..", "sub.log"}));

    // 3 asks for both kinds at once: a.log, B.LOG and the folder sub.log make three.
    tovak::DirectorySearch both((logs + "/*.log").c_str(), 3);
    EXPECT_EQ(names(both).size(), 3u);

    tovak::DirectorySearch none((logs + "/*.bin").c_str(), 3);
    EXPECT_TRUE(none.begin() == none.end());
    // A folder that does not exist gives a search without entries, not an error, so a loop over it
    // just does not run.
    tovak::DirectorySearch missing((folder / "nowhere/*.*").c_str(), 3);
    EXPECT_TRUE(missing.begin() == missing.end());
}

TEST(FileExists, ANameWithoutExtensionMatchesAnyExtensionInAnyCase)
{
    TestFolder folder;
    fs::create_directories(folder.path() / "Sounds/a.b");
    write_file(folder / "Sounds/a.b/c.OGG", "");
    write_file(folder / "Sounds/x.wav", "");
    const std::string root = folder.str();
    struct Case {
        const char* path;
        bool exists;
    };
    // Case is ignored in folder names as well as in file names, and both kinds of slash work. An
    // extension, once given, has to match: c.OGG answers for "c" and "c.ogg" but not for "c.wav".
    const Case cases[] = {
        {"/sounds/a.b/c", true}, // "sounds/a.b/c.*": the dot belongs to the folder
        {"/sounds/a.b/c.ogg", true},
        {"/sounds/a.b/c.wav", false},
        {"/sounds/a", false}, // "a.*" names the folder, not a file
        {"/sounds/a.b", false},
        {"/SOUNDS/X.WAV", true},
        {"\\sounds\\x", true},
        {"/sounds/y", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tovak::file_exists(root + c.path), c.exists) << c.path;
}

TEST(PathText, SplitJoinAndBoundedBuffers)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    // The folder ends before the last separator of either kind, and the extension starts at the
    // last dot after it and keeps that dot. So "a.b/c" has none, and "archive.tar.gz" splits into
    // "archive.tar" and ".gz".
    const Case cases[] = {
        {"C:\\games\\brakken\\game.exe", "C:\\games\\brakken", "game", ".exe"},
        {"saves/profiles.dat", "saves", "profiles", ".dat"},
        {"readme", "", "readme", ""},
        {"a.b/c", "a.b", "c", ""},
        {"dir\\archive.tar.gz", "dir", "archive.tar", ".gz"},
        {"folder/", "folder", "", ""},
    };
    for (const Case& c : cases) {
        tovak::PathParts parts = tovak::split_path(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
    // A slash is put in only where the folder does not already end in a separator; "a\\" keeps its
    // own.
    EXPECT_EQ(tovak::join_path("a", "b", ".c"), "a/b.c");
    EXPECT_EQ(tovak::join_path("a\\", "b", ""), "a\\b");
    EXPECT_EQ(tovak::join_path("", "b", ".c"), "b.c");
    // In code page 1251 the bytes 0xC0 and 0xC1 are Cyrillic capitals, and their small letters lie
    // 0x20 higher. Lowering only ASCII letters would leave them as they are.
    EXPECT_EQ(tovak::to_lower_copy("SAVES\\\xC0\xC1.DAT"), "saves\\\xE0\xE1.dat");

    tovak::PathBuffer buffer("abc");
    // 3 + 257 fills the buffer to exactly 260 characters, the most it takes.
    EXPECT_TRUE(buffer.append(std::string(257, 'x')));
    EXPECT_EQ(buffer.size(), 260u);
    // Text that does not fit is refused whole, not cut, and the buffer keeps its size. The same
    // goes for assign: after the 261 characters are refused, the first one is still 'a'.
    EXPECT_FALSE(buffer.append("y"));
    EXPECT_FALSE(buffer.append(1, 'y'));
    EXPECT_EQ(buffer.size(), 260u);
    EXPECT_FALSE(buffer.assign(std::string(261, 'z')));
    EXPECT_EQ(buffer.c_str()[0], 'a');
    buffer.assign("dir/sub\\name.ext");
    // In "dir/sub\\name.ext" the backslash is at index 7 and the slash at 3. The second argument
    // is a limit that is itself left out, so searching below 7 finds the slash.
    EXPECT_EQ(buffer.find_last_of("\\/"), 7);
    EXPECT_EQ(buffer.find_last_of("\\/", 7), 3);
    EXPECT_EQ(buffer.find_last_of("#"), -1);
    // The count may reach past the end; whatever follows index 3 is removed and "dir" is left.
    buffer.erase(3, 100);
    EXPECT_STREQ(buffer.c_str(), "dir");
    tovak::PathBuffer small;
    EXPECT_EQ(tovak::module_file_name(small) > 0, true);
}

} // namespace
