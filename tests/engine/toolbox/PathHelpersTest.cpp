/*
 * Checks the path helpers as pure text operations: splitting a path, adding or removing a final
 * separator, and resolving a relative path against a base. Slash and backslash both count as
 * separators throughout, and none of the paths needs to exist.
 */
#include "engine/toolbox/PathHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(PathHelpersTest, FileAndFolderParts)
{
    // The last separator of either kind splits the path, and the last dot of the file name ends
    // the stem: c.d.e gives c.d. A dot in a folder name is left alone, so dir.x/file has the stem
    // file.
    const struct {
        const char* path;
        const char* name;
        const char* stem;
        const char* folder;
        const char* folderWithSeparator;
    } cases[] = {
        {"dir/file.ext", "file.ext", "file", "dir", "dir/"},
        {"a\\b/c.d.e", "c.d.e", "c.d", "a\\b", "a\\b/"},
        {"a/b\\c", "c", "c", "a/b", "a/b\\"},
        {"file.txt", "file.txt", "file", "", ""},
        {"dir.x/file", "file", "file", "dir.x", "dir.x/"},
        {"dir/", "", "", "dir", "dir/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::GetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(Engine::GetFileNamePart(c.path, true), c.stem) << c.path;
        EXPECT_EQ(Engine::GetDirectoryPart(c.path), c.folder) << c.path;
        EXPECT_EQ(Engine::GetDirectoryPart(c.path, true), c.folderWithSeparator) << c.path;
    }
}

TEST(PathHelpersTest, TrailingSeparators)
{
    EXPECT_EQ(Engine::RemoveTrailingSlash("a/b/"), "a/b");
    EXPECT_EQ(Engine::RemoveTrailingSlash("a\\"), "a");
    // One separator is removed per call, not the whole run.
    EXPECT_EQ(Engine::RemoveTrailingSlash("a//"), "a/");
    EXPECT_EQ(Engine::RemoveTrailingSlash(""), "");
    // An empty path stays empty, since a lone separator would turn it into the root.
    EXPECT_EQ(Engine::EnsureTrailingSlash("", true), "");
    // The flag picks the separator to add, with true meaning a backslash; one already there is
    // kept, whichever kind it is.
    EXPECT_EQ(Engine::EnsureTrailingSlash("a/", true), "a/");
    EXPECT_EQ(Engine::EnsureTrailingSlash("a", true), "a\\");
    EXPECT_EQ(Engine::EnsureTrailingSlash("a", false), "a/");
}

TEST(PathHelpersTest, ResolveRelativePath)
{
    // Each leading ".." drops one folder from the base: for ../../x against a/b/c, c and then b
    // go, leaving a/x. With the base a, the first of three uses it up and the other two stay in
    // the result.
    const struct {
        const char* relative;
        const char* base;
        const char* resolved;
    } cases[] = {
        {"../fonts/a.txt", "data/images/", "data/fonts/a.txt"},
        {"..\\x", "C:\\a", "C:\\x"},
        {"D:\\y/z", "C:\\a", "D:\\y/z"}, // a drive letter: unchanged
        {"\\root\\f", "C:\\a\\b", "C:\\root\\f"}, // only the base's drive is kept
        {"/root/f", "a/b", "/root/f"},
        {"./x/../y", "a/b", "a/b/x/../y"}, // resolved only up to the first folder name
        {"../../x", "a/b/c", "a/x"},
        {"../../../x", "a", "../../x"}, // the base runs out: the rest stays as it is
        {"../x", "../a", "../x"},
        {"../x", "../", "../../x"}, // a base ending in ".." grows
        {"a/b", "", "a/b"},
        {"a\\b", "c/d", "c\\d\\a\\b"}, // a backslash anywhere gives backslashes
        {"file", "dir", "dir/file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::ResolveRelativePath(c.relative, c.base), c.resolved) << c.relative << " against " << c.base;
}

} // namespace
