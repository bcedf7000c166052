#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace {

TEST(FileSystem, WildcardsMatchAsWindowsDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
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
      {"\xD0\x90*", "\xD0\xB0\xD0\xB1", true},  // Cyrillic letters without regard to case
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
}

TEST(FileSystem, ListingsReportLinksAsLinksAndErrorsAreKept) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brakken-fs-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder / "sub");
  std::ofstream(folder / "b.txt") << "x";
  std::filesystem::create_directory_symlink(folder / "sub", folder / "link");
  std::vector<platform::DirectoryEntry> entries;
  ASSERT_TRUE(platform::ListDirectory(folder.string(), entries));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "b.txt", "link", "sub"}));
  EXPECT_TRUE(entries[3].status.isSymbolicLink);
  EXPECT_FALSE(entries[3].status.isDirectory);
  EXPECT_TRUE(entries[4].status.isDirectory);

  EXPECT_FALSE(platform::RemoveFile((folder / "sub").string())) << "folders are not removed as files";
  EXPECT_TRUE(platform::RemoveFile((folder / "link").string()));
  EXPECT_TRUE(std::filesystem::exists(folder / "sub"));
  EXPECT_EQ(platform::OpenFileDescriptor((folder / "missing").string(), platform::kFileRead), -1);
  EXPECT_EQ(platform::LastSystemError(), 2);
  EXPECT_EQ(platform::SystemErrorText(2), "No such file or directory");
  EXPECT_EQ(platform::SystemErrorText(99999), "");
  EXPECT_FALSE(platform::ListDirectory((folder / "missing").string(), entries));
  std::filesystem::remove_all(folder);
}

}  // namespace
