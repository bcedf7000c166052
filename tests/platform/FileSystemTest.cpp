/*
 * Checks wildcard matching, directory listing, file removal and error reporting. Matching is held
 * first to a table of Windows cases and then to a small recursive matcher defined here, over a
 * full set of short patterns and names. The last test works in a real folder under the temporary
 * directory, where the order of steps matters: the listing needs the link that a later step
 * removes.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(FileSystem, WildcardsMatchAsWindowsDoes)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A trailing ".*" also accepts a name without an extension, so "x.*" takes "x" but not "xy".
    // Elsewhere the dot is literal, which is why "*.log" refuses ".".
    const Case cases[] = {
        {"*.*", "readme", true},
        {"*.*", ".", true},
        {"*", "a.b.c", true},
        {"*.log", "game.log", true},
        {"*.log", "GAME.LOG", true},
        {"*.log", "game.log.ini", false},
        {"*.log", ".", false},
        {"game?.log", "game1.log", true},
        {"game?.log", "game.log", false},
        {"x.*", "x", true},
        {"x.*", "x.txt", true},
        {"x.*", "xy", false},
        {"\xD0\x90*", "\xD0\xB0\xD0\xB1", true}, // Cyrillic letters without regard to case
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    }
}

// The plain definition: "*" takes any run, "?" any one character, the rest itself.
bool ReferenceMatch(std::string_view pattern, std::string_view name)
{
    // Ends the recursion: each call drops one pattern character, and a used-up pattern fits only a
    // used-up name.
    if (pattern.empty())
        return name.empty();
    if (pattern[0] == '*') {
        // The bound is inclusive so that the star may take the whole rest. For "a*" and "ab" the
        // star sees "b": skip 0 leaves "b" and fails, skip 1 leaves nothing and matches.
        for (size_t skip = 0; skip <= name.size(); ++skip) {
            if (ReferenceMatch(pattern.substr(1), name.substr(skip)))
                return true;
        }
        return false;
    }
    // The emptiness test must come first, since name[0] is undefined for an empty view. The
    // comparison is exact in case, which suffices for the lowercase alphabet used below.
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0])
        && ReferenceMatch(pattern.substr(1), name.substr(1));
}

TEST(FileSystem, StarsInNamesMatchAsAnyOtherCharacter)
{
    // A matcher that compares characters before looking for wildcards would pair the star of
    // "*.dat" with the star of "*a.dat" and then fail on the "a".
    const struct {
        const char* pattern;
        const char* name;
    } shown[] = {{"*.dat", "*a.dat"}, {"a*", "a*b"}, {"*b", "**b"}, {"*a*", "**a**"}, {"?*", "*"}};
    for (const auto& c : shown)
        EXPECT_TRUE(platform::MatchWildcard(c.pattern, c.name)) << c.pattern << " / " << c.name;

    // Every pattern and name of up to four characters from a small alphabet, against the plain
    // definition. Patterns ending in ".*" and the catch-alls keep their looser meanings, so they
    // are left to the table above.
    const std::string alphabet = "ab*?";
    // Each round keeps the strings so far and adds every one-letter extension, which gives the
    // lengths up to the limit but repeats the shorter strings. Sorting brings the repeats together
    // for unique to drop.
    auto all = [&](size_t length, std::string_view letters) {
        std::vector<std::string> out{""};
        for (size_t i = 0; i < length; ++i) {
            std::vector<std::string> next;
            for (const std::string& s : out) {
                next.push_back(s);
                for (char c : letters)
                    next.push_back(s + c);
            }
            out = next;
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    int checked = 0;
    for (const std::string& pattern : all(4, alphabet)) {
        if (pattern == "*")
            continue;
        for (const std::string& name : all(4, "ab*")) {
            if (name.empty())
                continue;
            // Fatal, so that the first mismatch ends the test instead of printing thousands.
            ASSERT_EQ(platform::MatchWildcard(pattern, name), ReferenceMatch(pattern, name))
                << pattern << " / " << name;
            ++checked;
        }
    }
    // Four letters give 341 patterns and three give 121 names; without "*" and the empty name that
    // is 340 * 120 = 40800 pairs. The bound catches a generator that yields too little.
    EXPECT_GT(checked, 10000);
}

TEST(FileSystem, ListingsReportLinksAsLinksAndErrorsAreKept)
{
    // The random suffix keeps runs at the same time out of each other's folder.
    std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("brakken-fs-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder / "sub");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // listing.
    std::ofstream(folder / "b.txt") << "x";
    std::filesystem::create_directory_symlink(folder / "sub", folder / "link");
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(folder.string(), entries));
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    // The listing is sorted by name, and the indexes 3 and 4 below rely on it.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "b.txt", "link", "sub"}));
    EXPECT_TRUE(entries[3].status.isSymbolicLink);
    EXPECT_FALSE(entries[3].status.isDirectory);
    EXPECT_TRUE(entries[4].status.isDirectory);

    EXPECT_FALSE(platform::RemoveFile((folder / "sub").string())) << "folders are not removed as files";
    // Removing the link takes away the link itself and leaves the folder it points to.
    EXPECT_TRUE(platform::RemoveFile((folder / "link").string()));
    EXPECT_TRUE(std::filesystem::exists(folder / "sub"));
    EXPECT_EQ(platform::OpenFileDescriptor((folder / "missing").string(), platform::kFileRead), -1);
    // This is ENOENT, kept from the failed open just above, so no other platform call should come
    // between the two.
    EXPECT_EQ(platform::LastSystemError(), 2);
    EXPECT_EQ(platform::SystemErrorText(2), "No such file or directory");
    EXPECT_EQ(platform::SystemErrorText(99999), "");
    EXPECT_FALSE(platform::ListDirectory((folder / "missing").string(), entries));
    std::filesystem::remove_all(folder);
}

} // namespace
