#include "platform/Paths.h"

#include "platform/CodePage.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>

namespace {

using platform::test::CurrentFolderScope;
using platform::test::ScratchFolder;

// The folders of `scratch` made an hour old: listings of folders settled so long ago are trusted.
void AgeFolders(const ScratchFolder& scratch, std::initializer_list<const char*> folders)
{
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* folder : folders)
        std::filesystem::last_write_time(scratch / folder, anHourAgo);
}

TEST(Paths, SeparatorsAreNormalised)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Saves\\Profiles.DAT", "Saves/Profiles.DAT"},
        {"data//gui//backgrounds", "data/gui/backgrounds"},
        {"data\\\\Gui/\\x", "data/Gui/x"},
        {"C:\\Games\\", "C:/Games/"},
        {"\\\\server\\share", "/server/share"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::NormalizeSeparators(c.in), c.out) << c.in;
}

TEST(Paths, AbsoluteForms)
{
    const struct {
        const char* path;
        bool absolute;
    } cases[] = {
        {"/usr", true},
        {"\\x", true},
        {"C:\\x", true},
        {"d:/x", true},
        {"c:", true},
        {"saves\\x", false},
        {"", false},
        {"1:\\x", false},
        {"a", false},
        {".\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(Paths, WindowsSpellingFindsTheFileOnDisk)
{
    ScratchFolder scratch;
    scratch.Put("saves/profiles.dat");
    scratch.Put("data/Gui/Images/logo.png");
    CurrentFolderScope current(scratch.Path());
    platform::ClearPathCache();

    EXPECT_EQ(platform::MapPath("Saves\\Profiles.DAT"), "saves/profiles.dat");
    EXPECT_EQ(platform::MapPath("DATA//gui//images//LOGO.PNG"), "data/Gui/Images/logo.png");
    EXPECT_EQ(platform::MapPath(".\\data\\gui\\"), "./data/Gui/");
    // Absolute paths, and the drive-letter form taken as rooted at "/".
    EXPECT_EQ(platform::MapPath(scratch.Path() + "\\SAVES\\profiles.DAT"), scratch / "saves/profiles.dat");
    EXPECT_EQ(platform::MapPath("C:" + scratch.Path() + "\\Saves\\Profiles.dat"), scratch / "saves/profiles.dat");
}

TEST(Paths, MissingNamesAreKeptAsGivenForCreating)
{
    ScratchFolder scratch;
    scratch.Put("saves/profiles.dat");
    CurrentFolderScope current(scratch.Path());
    platform::ClearPathCache();

    EXPECT_EQ(platform::MapPath("SAVES\\New.dat"), "saves/New.dat");
    EXPECT_EQ(platform::MapPath("Other\\Deeper\\File.txt"), "Other/Deeper/File.txt");
    EXPECT_EQ(platform::MapPath(""), "");
}

TEST(Paths, FilesMadeAfterAListingWasCachedAreFound)
{
    ScratchFolder scratch;
    scratch.Put("saves/profiles.dat");
    // An old folder: its cached listing is trusted until the folder changes.
    std::filesystem::last_write_time(
        scratch / "saves", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    CurrentFolderScope current(scratch.Path());
    platform::ClearPathCache();
    EXPECT_EQ(platform::MapPath("SAVES\\PROFILES.DAT"), "saves/profiles.dat"); // listing cached
    EXPECT_EQ(platform::MapPath("SAVES\\BEST.DAT"), "saves/BEST.DAT");

    scratch.Put("saves/best.dat");
    EXPECT_EQ(platform::MapPath("Saves\\BEST.DAT"), "saves/best.dat");

    // A name that disappears from a cached listing is not answered from the cache.
    std::filesystem::rename(scratch / "saves/profiles.dat", scratch / "saves/Profiles2.dat");
    scratch.Put("saves/PROFILES.dat");
    EXPECT_EQ(platform::MapPath("saves\\Profiles.Dat"), "saves/PROFILES.dat");
}

// A listing that is trusted answers as the disk would: the name as spelled first, then another
// spelling, and a missing name kept as given.
TEST(Paths, AnOldFolderListedBeforeAnswersAsTheDiskWould)
{
    ScratchFolder scratch;
    scratch.Put("old/x.txt");
    scratch.Put("old/X.txt");
    scratch.Put("old/Only.txt");
    std::filesystem::last_write_time(
        scratch / "old", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    CurrentFolderScope current(scratch.Path());
    platform::ClearPathCache();
    EXPECT_EQ(platform::MapPath("old\\ONLY.TXT"), "old/Only.txt"); // listing cached
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(platform::MapPath("old\\X.txt"), "old/X.txt");
        EXPECT_EQ(platform::MapPath("old\\x.txt"), "old/x.txt");
        EXPECT_EQ(platform::MapPath("old\\only.TXT"), "old/Only.txt");
        EXPECT_EQ(platform::MapPath("old\\none.txt"), "old/none.txt");
        EXPECT_EQ(platform::MapPath(scratch.Path() + "\\old\\ONLY.txt"), scratch / "old/Only.txt");
    }
}

TEST(Paths, NarrowCyrillicNamesMatchUtf8NamesWithoutCase)
{
    ScratchFolder scratch;
    // On disk in small letters: "сохранения/профиль.dat".
    const std::string folder = platform::Cp1251ToUtf8("\xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF");
    const std::string file = platform::Cp1251ToUtf8("\xEF\xF0\xEE\xF4\xE8\xEB\xFC.dat");
    scratch.Put(folder + "/" + file);
    CurrentFolderScope current(scratch.Path());
    platform::ClearPathCache();
    // Asked in capitals, as narrow 1251 text: "Сохранения\ПРОФИЛЬ.DAT".
    EXPECT_EQ(platform::MapPath("\xD1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF\\\xCF\xD0\xCE\xD4\xC8\xCB\xDC.DAT"),
        folder + "/" + file);
}

TEST(Paths, ExactNameWinsOverOtherSpellings)
{
    ScratchFolder scratch;
    scratch.Put("Data/a.txt");
    scratch.Put("data/b.txt");
    CurrentFolderScope current(scratch.Path());
    platform::ClearPathCache();
    EXPECT_EQ(platform::MapPath("data\\B.TXT"), "data/b.txt");
    EXPECT_EQ(platform::MapPath("Data\\A.txt"), "Data/a.txt");
    // Neither spelling given: the first in byte order, whatever order the folder lists them in.
    EXPECT_EQ(platform::MapPath("DATA\\x"), "Data/x");
}

// Old folders listed before answer for the names below them in any spelling, and a folder that
// one of them lacks keeps every name below it as given, relative or absolute, however deep; a
// file or folder made there later is found, in any spelling.
TEST(Paths, OldFoldersListedBeforeAnswerForTheNamesBelowThem)
{
    ScratchFolder scratch;
    scratch.Put("data/gui/objects/cup.png");
    AgeFolders(scratch, {"data/gui/objects", "data/gui", "data"});
    CurrentFolderScope current(scratch.Path());
    platform::ClearPathCache();
    EXPECT_EQ(platform::MapPath("Data\\EN\\gui\\objects\\cup.png"), "data/EN/gui/objects/cup.png"); // lists data
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(platform::MapPath("data\\en\\gui\\objects\\cup.png"), "data/en/gui/objects/cup.png");
        EXPECT_EQ(platform::MapPath(scratch.Path() + "\\data\\en\\cup.png"), scratch / "data/en/cup.png");
        EXPECT_EQ(platform::MapPath("data\\GUI\\Objects\\CUP.png"), "data/gui/objects/cup.png");
        EXPECT_EQ(platform::MapPath("data\\gui\\objects\\.\\CUP.png"), "data/gui/objects/./cup.png");
    }

    scratch.Put("data/gui/objects/new.png");
    EXPECT_EQ(platform::MapPath("data\\GUI\\Objects\\NEW.PNG"), "data/gui/objects/new.png");
    scratch.Put("data/En/Gui/objects/cup.png");
    EXPECT_EQ(platform::MapPath("data\\en\\gui\\objects\\CUP.PNG"), "data/En/Gui/objects/cup.png");
}

// Only a name that a trusted listing lacks is known missing, and the disk agrees: a name there in
// any spelling, one below a folder not listed, a path with a "." on the way or a folder changed
// since its listing may be there.
TEST(Paths, KnownMissingOnlyWhereATrustedListingLacksTheName)
{
    ScratchFolder scratch;
    scratch.Put("data/gui/cup.png");
    AgeFolders(scratch, {"data/gui", "data", ""});
    CurrentFolderScope current(scratch.Path());
    platform::ClearPathCache();
    EXPECT_FALSE(platform::KnownMissing("data\\en")); // nothing listed yet
    EXPECT_EQ(platform::MapPath("DATA\\EN\\cup.png"), "data/EN/cup.png"); // lists the current folder and data

    const struct {
        std::string path;
        bool missing;
    } cases[] = {
        {"data\\en", true},
        {"data\\EN\\gui\\cup.png", true},
        {scratch.Path() + "\\data\\en\\gui", true},
        {"data\\none.png", true},
        {"DATA\\GUI", false},
        {scratch.Path() + "\\data\\Gui", false},
        {"data\\gui\\none.png", false}, // data/gui is not listed
        {"data\\.\\en", false},
        {"data", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::KnownMissing(c.path), c.missing) << c.path;
        if (c.missing) {
            EXPECT_FALSE(std::filesystem::exists(platform::MapPath(c.path))) << c.path;
        }
    }

    scratch.Put("data/en/cup.png");
    EXPECT_FALSE(platform::KnownMissing("data\\en"));
    EXPECT_FALSE(platform::KnownMissing("data\\EN\\cup.png"));
}

} // namespace
