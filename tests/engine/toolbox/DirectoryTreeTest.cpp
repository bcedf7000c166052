/*
 * Creates and deletes real folder trees and checks what is left on disk. Each test works below a
 * fresh temporary folder that SetUp makes and TearDown removes, so tests leave nothing behind for
 * one another. Results are read back with std::filesystem, independently of the functions under
 * test.
 */
#include "engine/toolbox/DirectoryTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

class DirectoryTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string;
        // afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "brakken-tree-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
    }
    void TearDown() override
    {
        // With an error code, remove_all reports file system errors here instead of throwing out
        // of TearDown.
        std::error_code error;
        fs::remove_all(mRoot, error);
    }
    static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path mRoot;
};

TEST_F(DirectoryTreeTest, CreatesEveryFolderAlongThePath)
{
    // Both separators are mixed and one name holds a space: the result must be three nested
    // folders, not one name containing a backslash.
    const std::string path = mRoot.string() + "\\saves\\player one/deep";
    Engine::CreateDirectories(path);
    EXPECT_TRUE(fs::is_directory(mRoot / "saves" / "player one" / "deep"));
    Engine::CreateDirectories(path + "\\"); // existing folders are passed over
    EXPECT_TRUE(fs::is_directory(mRoot / "saves" / "player one" / "deep"));
}

TEST_F(DirectoryTreeTest, DeletesATreeWithoutFollowingLinks)
{
    const fs::path tree = mRoot / "tree";
    fs::create_directories(tree / "a" / "b");
    Touch(tree / "top.txt");
    Touch(tree / "a" / "b" / "leaf.txt");
    // Links inside the tree point out of it; what they point to must survive.
    const fs::path outside = mRoot / "outside";
    fs::create_directories(outside);
    Touch(outside / "keep.txt");
    fs::create_directory_symlink(outside, tree / "a" / "folder-link");
    fs::create_symlink(outside / "keep.txt", tree / "file-link");

    EXPECT_TRUE(Engine::DeleteTree(tree.string()));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(DirectoryTreeTest, RefusesWhatIsNotAFolder)
{
    EXPECT_FALSE(Engine::DeleteTree(""));
    EXPECT_FALSE(Engine::DeleteTree("x"));
    EXPECT_FALSE(Engine::DeleteTree((mRoot / "missing").string()));
    // A link to a folder is not emptied through the link.
    const fs::path outside = mRoot / "outside";
    fs::create_directories(outside);
    Touch(outside / "keep.txt");
    fs::create_directory_symlink(outside, mRoot / "link");
    EXPECT_FALSE(Engine::DeleteTree((mRoot / "link").string()));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

} // namespace
