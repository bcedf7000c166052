/*
 * Exercises a registry-like settings store, first in memory and then backed by a text file. Most
 * file tests change a store and then open another on the same path, so what they check has really
 * been to disk and back. The rest compare the file's exact text, feed it damaged files, and kill a
 * forked writer in the middle of its work. The last test covers the one store shared by the
 * process, which must be put back to memory, along with the config folder, before the test ends.
 */
#include "platform/Settings.h"

#include "platform/Folders.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SettingsStore;
using platform::SettingValue;
using platform::test::ScratchFolder;
using platform::test::Slurp;

// Three levels deep, so that setting one value also has to bring two parent keys into being.
const char kKey[] = "SOFTWARE\\Tovak\\Brakken";

TEST(SettingsStore, KeysAndValuesInMemory)
{
    SettingsStore store;
    EXPECT_TRUE(store.SetDWord(kKey, "MusicVolume", 80));
    EXPECT_TRUE(store.SetString(kKey, "DemoJumpTime", "1:02"));
    // The path is spelt with "/" and in lower case, yet it must reach the key made above and add
    // Test3D below it. As the parents already exist, their first spelling stays.
    EXPECT_TRUE(store.SetBinary("software/tovak/brakken/Test3D", "Guid", {0, 1, 0xFF}));
    EXPECT_TRUE(store.SetDWord(kKey, "Test3D\\Version", 2)); // a name with "\" is just a name

    // Keys and value names are matched without case; separators and stray "\" do not matter.
    EXPECT_EQ(store.GetDWord("software\\TOVAK\\brakken\\", "musicvolume"), 80u);
    EXPECT_EQ(store.GetString("\\SOFTWARE//Tovak\\Brakken", "DEMOJUMPTIME"), "1:02");
    EXPECT_EQ(store.GetBinary(std::string(kKey) + "\\TEST3D", "guid"), (std::vector<uint8_t>{0, 1, 0xFF}));
    // A value of another kind is not returned as this kind.
    EXPECT_FALSE(store.GetString(kKey, "MusicVolume"));
    EXPECT_FALSE(store.GetDWord(kKey, "DemoJumpTime"));
    // A missing value and a missing key give the same empty result, and neither is an error.
    EXPECT_FALSE(store.GetDWord(kKey, "Missing"));
    EXPECT_FALSE(store.GetDWord("SOFTWARE\\Other", "MusicVolume"));

    // Overwriting changes the kind; the name keeps its first spelling.
    EXPECT_TRUE(store.SetString(kKey, "MUSICVOLUME", "loud"));
    EXPECT_EQ(store.GetString(kKey, "musicVolume"), "loud");
    EXPECT_FALSE(store.GetDWord(kKey, "MusicVolume"));
    // The names come back sorted, not in the order they were set: MusicVolume was set before
    // DemoJumpTime.
    EXPECT_EQ(store.ValueNames(kKey), (std::vector<std::string>{"DemoJumpTime", "MusicVolume", "Test3D\\Version"}));

    // Parents exist with their children; sub-keys are listed in their first spelling.
    EXPECT_TRUE(store.KeyExists("SOFTWARE"));
    EXPECT_TRUE(store.KeyExists("software\\tovak"));
    // Each part of a path must match whole; the beginning of "Tovak" is not a key.
    EXPECT_FALSE(store.KeyExists("SOFTWARE\\Tov"));
    EXPECT_EQ(store.SubKeys("SOFTWARE\\TOVAK"), (std::vector<std::string>{"Brakken"}));
    EXPECT_EQ(store.SubKeys(kKey), (std::vector<std::string>{"Test3D"}));
    // The empty path stands for the root, whose sub-keys are the top-level keys.
    EXPECT_EQ(store.SubKeys(""), (std::vector<std::string>{"SOFTWARE"}));

    EXPECT_TRUE(store.DeleteValue(kKey, "demojumptime"));
    // Deleting reports whether there was something to delete, so the second call returns false.
    EXPECT_FALSE(store.DeleteValue(kKey, "demojumptime"));
    EXPECT_FALSE(store.GetString(kKey, "DemoJumpTime"));
    EXPECT_TRUE(store.DeleteKey("Software\\Tovak")); // with everything below it
    EXPECT_FALSE(store.KeyExists(kKey));
    EXPECT_FALSE(store.GetBinary(std::string(kKey) + "\\Test3D", "Guid"));
    // Deleting a key leaves its parent, even when the parent is then empty.
    EXPECT_TRUE(store.KeyExists("SOFTWARE"));
    EXPECT_FALSE(store.DeleteKey("Software\\Tovak"));

    // The root cannot hold values. A lone "\" comes down to the same empty path and is refused
    // too; neither refusal sets LastError.
    EXPECT_FALSE(store.SetDWord("", "x", 1));
    EXPECT_FALSE(store.SetDWord("\\", "x", 1));
    EXPECT_TRUE(store.LastError().empty());
}

TEST(SettingsStore, CyrillicKeysMatchWithoutCase)
{
    SettingsStore store;
    // "Ключ\Ёлка" written, read back as "КЛЮЧ\ЁЛКА" and "ключ\ёлка".
    ASSERT_TRUE(store.SetDWord("\xCA\xEB\xFE\xF7\\\xA8\xEB\xEA\xE0", "\xC8\xEC\xFF", 7));
    // Most of these letters differ between the cases by 0x20 (0xCA and 0xEA), but one pair is 0xA8
    // and 0xB8, only 0x10 apart. Matching that shifts each letter by one fixed distance would miss
    // it.
    EXPECT_EQ(store.GetDWord("\xCA\xCB\xDE\xD7\\\xA8\xCB\xCA\xC0", "\xE8\xEC\xFF"), 7u);
    EXPECT_EQ(store.GetDWord("\xEA\xEB\xFE\xF7\\\xB8\xEB\xEA\xE0", "\xC8\xCC\xDF"), 7u);
}

TEST(SettingsStore, FileKeepsEveryByteAndIsWrittenOnEachChange)
{
    ScratchFolder scratch;
    const std::string path = scratch / "settings.reg";
    // Holds the tab and line feed that separate fields and lines in the file, the % that starts an
    // escape, a carriage return, a control byte and two bytes above 0x7F. It has no "\", so it
    // stays a single part when used in a key path.
    const std::string awkward("tab\there\nnew%line\r=\x98\xFF\x01 end", 26);
    {
        SettingsStore store(path);
        // 4294967295 is 2^32 - 1, the largest DWORD; a reader going through a signed 32-bit number
        // would lose it.
        ASSERT_TRUE(store.SetDWord(kKey, "MusicVolume", 4294967295u));
        // Each change is on disk at once.
        EXPECT_EQ(SettingsStore(path).GetDWord(kKey, "MusicVolume"), 4294967295u);
        // Used as key, name and value at once, so each of the three fields has to be escaped on
        // its own.
        ASSERT_TRUE(store.SetString(std::string(kKey) + "\\" + awkward, awkward, awkward));
        ASSERT_TRUE(store.SetString(kKey, "Empty", ""));
        ASSERT_TRUE(store.SetBinary(kKey, "Bytes", {0x00, 0x7F, 0x80, 0xFF}));
        ASSERT_TRUE(store.SetBinary(kKey, "NoBytes", {}));
        ASSERT_TRUE(store.SetDWord("Lonely\\Key", "x", 0));
        // The key now holds neither values nor sub-keys, so the file needs a line for the key
        // itself or it would be gone after reading.
        ASSERT_TRUE(store.DeleteValue("Lonely\\Key", "x")); // the key itself stays
    }
    const std::string text = Slurp(path);
    for (char c : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative; the range check
        // and the message need the value 0 to 255.
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || c == '\t' || (b >= 0x20 && b < 0x7F)) << "byte " << int(b);
    }

    SettingsStore reread(path);
    EXPECT_TRUE(reread.LastError().empty()) << reread.LastError();
    EXPECT_EQ(reread.GetDWord(kKey, "MusicVolume"), 4294967295u);
    EXPECT_EQ(reread.GetString(std::string(kKey) + "\\" + awkward, awkward), awkward);
    EXPECT_EQ(reread.SubKeys(kKey), (std::vector<std::string>{awkward}));
    // An empty string is a value that exists: a missing one would compare unequal to "". The same
    // holds for the empty binary below.
    EXPECT_EQ(reread.GetString(kKey, "Empty"), "");
    EXPECT_EQ(reread.GetBinary(kKey, "Bytes"), (std::vector<uint8_t>{0x00, 0x7F, 0x80, 0xFF}));
    EXPECT_EQ(reread.GetBinary(kKey, "NoBytes"), std::vector<uint8_t>{});
    EXPECT_TRUE(reread.KeyExists("lonely\\key"));
    EXPECT_TRUE(reread.ValueNames("Lonely\\Key").empty());

    // Setting a value to what it already is does not rewrite the file.
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_TRUE(reread.SetDWord(kKey, "musicvolume", 4294967295u));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The name was given in another case, and still nothing may be written. A write that put a new
    // file in place of the old would show here as another inode number.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(SettingsStore, FileFormatIsStable)
{
    ScratchFolder scratch;
    const std::string path = scratch / "settings.reg";
    SettingsStore store(path);
    store.SetDWord(kKey, "Muted", 1);
    store.SetString(kKey, "DemoJumpTime", "1:02 %");
    store.SetBinary(std::string(kKey) + "\\Test3D", "Guid", {0xAB, 0x01});
    store.SetDWord("Empty\\Key", "x", 0);
    store.DeleteValue("Empty\\Key", "x");
    // Lines are sorted by key and then by name, whatever the order of the calls: Empty was set
    // last and comes first. A "key" line appears for keys without values of their own, while a key
    // with values is implied by its value lines. DWORDs are decimal, binary data is upper-case
    // hex, and "%" becomes %25 while a space stays as it is.
    EXPECT_EQ(Slurp(path),
        "brakken-settings 1\n"
        "key\tEmpty\n"
        "key\tEmpty\\Key\n"
        "key\tSOFTWARE\n"
        "key\tSOFTWARE\\Tovak\n"
        "string\tSOFTWARE\\Tovak\\Brakken\tDemoJumpTime\t1:02 %25\n"
        "dword\tSOFTWARE\\Tovak\\Brakken\tMuted\t1\n"
        "binary\tSOFTWARE\\Tovak\\Brakken\\Test3D\tGuid\tAB01\n"
        "end\n");
}

TEST(SettingsStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const std::string good = "brakken-settings 1\ndword\tK\tV\t5\nend\n";
    ASSERT_EQ(SettingsStore().GetDWord("K", "V"), std::nullopt);
    // Each text breaks one rule of the format. 4294967296 is one more than a DWORD holds. A file
    // without its "end" line counts as cut short even if all its other lines are good, and a line
    // after "end" is damage as well. The junk text is given its length because it starts with a
    // zero byte, at which a plain C string would stop.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no header", "dword\tK\tV\t5\nend\n"},
        {"binary junk", std::string("\x00\xFF\x10garbage", 11)},
        {"cut before the end line", "brakken-settings 1\ndword\tK\tV\t5\n"},
        {"cut inside a line", "brakken-settings 1\ndword\tK\tV\t5"},
        {"DWORD not a number", "brakken-settings 1\ndword\tK\tV\t5x\nend\n"},
        {"DWORD too big", "brakken-settings 1\ndword\tK\tV\t4294967296\nend\n"},
        {"DWORD negative", "brakken-settings 1\ndword\tK\tV\t-1\nend\n"},
        {"odd hex", "brakken-settings 1\nbinary\tK\tV\tABC\nend\n"},
        {"bad escape", "brakken-settings 1\nstring\tK\tV\t%G1\nend\n"},
        {"escape cut off", "brakken-settings 1\nstring\tK\tV\tab%4\nend\n"},
        {"missing field", "brakken-settings 1\nstring\tK\tV\nend\n"},
        {"unknown kind", "brakken-settings 1\nqword\tK\tV\t1\nend\n"},
        {"text after the end", good + "dword\tK\tW\t1\n"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        const std::string path = scratch / "settings.reg";
        scratch.Put("settings.reg", c.text);
        SettingsStore store(path);
        EXPECT_FALSE(store.GetDWord("K", "V")) << c.what;
        // Nothing is kept from the good lines before the damage: the store is either loaded whole
        // or empty.
        EXPECT_TRUE(store.SubKeys("").empty()) << c.what;
        EXPECT_NE(store.LastError().find(path), std::string::npos) << c.what << ": " << store.LastError();
        // The damaged file is moved to the same path with ".bad" added, byte for byte, so the
        // settings can still be recovered by hand.
        EXPECT_EQ(Slurp(path + ".bad"), c.text) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
        // The next change writes a fresh file and leaves the damaged one alone.
        ASSERT_TRUE(store.SetDWord("K", "V", 6)) << c.what;
        EXPECT_EQ(SettingsStore(path).GetDWord("K", "V"), 6u) << c.what;
        EXPECT_EQ(Slurp(path + ".bad"), c.text) << c.what;
    }
    // A well-formed file (also with Windows line ends) loads.
    ScratchFolder scratch;
    scratch.Put("ok.reg", "brakken-settings 1\r\ndword\tK\tV\t5\r\nend\r\n");
    SettingsStore store(scratch / "ok.reg");
    EXPECT_EQ(store.GetDWord("K", "V"), 5u);
    EXPECT_TRUE(store.LastError().empty());
}

// Starts a writer that changes the store over and over, and kills it while one of its writes
// is on disk in a temporary file.
void KillWriterDuringAWrite(const ScratchFolder& scratch, const std::string& path, size_t length)
{
    // Temporary files left by earlier killed writers stay; only new ones show a write.
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
        before.insert(entry.path().filename().string());
    }
    // The settings file itself must not be taken for a temporary one, so its name is always in the
    // set.
    before.insert("settings.reg");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop, so it cannot run on into the rest of the test program;
    // only the signal ends it.
    if (child == 0) {
        SettingsStore store(path);
        for (int i = 1;; ++i) {
            store.SetDWord(kKey, "Generation", static_cast<uint32_t>(i));
            // Each text is one letter repeated, and the letter changes with every round of the
            // loop, so a mixture of two writes would show as two different letters.
            store.SetString(kKey, "Blob", std::string(length, static_cast<char>('a' + i % 26)));
        }
    }
    // Any name that was not in the folder before the fork belongs to a write in progress.
    auto writing = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
            if (before.count(entry.path().filename().string()) == 0)
                return true;
        }
        return false;
    };
    // With WNOHANG, waitpid returns 0 while the child runs. If the child has ended by itself, this
    // call collects it, the loops stop, and the waitpid after the kill then fails the test.
    auto alive = [&] { return waitpid(child, nullptr, WNOHANG) == 0; };
    int seen = 0;
    // Counts three separate writes: after seeing a temporary file it waits for that file to go
    // before looking for the next one.
    while (seen < 3 && alive()) { // a few writes in, then during one
        if (writing())
            ++seen;
        while (writing() && alive())
            usleep(100);
    }
    while (!writing() && alive())
        usleep(100);
    // SIGKILL cannot be caught, so the child has no chance to finish or tidy up, and its temporary
    // file may stay in the folder.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(SettingsStore, WriterKilledDuringAWriteLeavesOldOrNewValues)
{
    ScratchFolder scratch;
    const std::string path = scratch / "settings.reg";
    const size_t length = 4u << 20; // large, so the kill usually lands inside a write
    // Gives the first round an old value to fall back on, should the kill come before any write of
    // the child is complete.
    ASSERT_TRUE(SettingsStore(path).SetString(kKey, "Blob", std::string(length, 'a')));
    for (int round = 0; round < 4; ++round) {
        KillWriterDuringAWrite(scratch, path, length);
        // Opened only after the child has been collected, so nothing else is changing the file. It
        // must load without error, as if no write had been cut off.
        SettingsStore store(path);
        ASSERT_TRUE(store.LastError().empty()) << store.LastError();
        ASSERT_FALSE(std::filesystem::exists(path + ".bad"));
        const auto blob = store.GetString(kKey, "Blob");
        ASSERT_TRUE(blob);
        ASSERT_EQ(blob->size(), length);
        // All 4194304 characters equal the first, so the text comes from a single write, whichever
        // one that was.
        EXPECT_EQ(blob->find_first_not_of((*blob)[0]), std::string::npos);
    }
}

TEST(SettingsStore, ProcessWideStoreMovesToTheConfigFolder)
{
    ScratchFolder scratch;
    // Sends the process to a scratch folder, so the test does not touch the settings of whoever
    // runs it.
    platform::OverrideConfigFolder(scratch / "config");
    platform::ResetSettingsStore();
    platform::SettingsStore& store = platform::GetSettingsStore();
    store.SetDWord(kKey, "Muted", 1);
    EXPECT_TRUE(store.FilePath().empty());

    ASSERT_TRUE(platform::InstallSettingsFile("Tovak", "Brakken"));
    // Installing the file changes the existing object and does not make a new one, so references
    // taken earlier go on working.
    EXPECT_EQ(&platform::GetSettingsStore(), &store); // callers may keep the reference
    EXPECT_EQ(store.FilePath(), scratch / "config/Tovak/Brakken/settings.reg");
    EXPECT_FALSE(store.GetDWord(kKey, "Muted")); // the file's contents, not the memory store's
    // Nothing here has made the config folders, so the store has to create them when it writes.
    ASSERT_TRUE(store.SetDWord(kKey, "Muted", 1));
    EXPECT_EQ(SettingsStore(store.FilePath()).GetDWord(kKey, "Muted"), 1u);

    // The shared store outlives this test. It goes back to memory before the scratch folder is
    // removed, and the reference held here stays valid through that too.
    platform::ResetSettingsStore();
    EXPECT_TRUE(store.FilePath().empty());
    EXPECT_FALSE(store.GetDWord(kKey, "Muted"));
    platform::OverrideConfigFolder("");
}

} // namespace
