#pragma once
// What the data check's tests share: pictures and texts made in memory, a data folder of a test's
// own, and the findings as text for a failed expectation to show.
#include "tools/datagen/lint/DataLint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <png.h>
#include <string>
#include <vector>

namespace linttest {

// A PNG file's bytes for the given RGBA pixels, row after row.
inline std::string PngOf(int width, int height, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    return bytes;
}

// Every finding, a line each.
inline std::string AllFindings(const std::vector<datalint::Finding>& findings)
{
    std::string s;
    for (const auto& f : findings)
        s += datalint::ToText(f) + "\n";
    return s;
}

// What a case of a table expects of the findings: none where `file` is empty, else exactly one,
// in `file`, with the key `key` (any key where it is null) and a problem that holds `problem`.
inline void ExpectFinding(const std::vector<datalint::Finding>& findings, const std::string& file, const char* key,
    const std::string& problem)
{
    if (file.empty()) {
        EXPECT_TRUE(findings.empty()) << AllFindings(findings);
        return;
    }
    ASSERT_EQ(findings.size(), 1u) << AllFindings(findings);
    EXPECT_EQ(findings[0].file, file);
    if (key) {
        EXPECT_EQ(findings[0].key, key);
    }
    EXPECT_NE(findings[0].problem.find(problem), std::string::npos) << AllFindings(findings);
}

// A text as the game's UTF-16 files hold it, byte-order mark first.
inline std::string Utf16(const std::string& ascii)
{
    std::string b = "\xFF\xFE";
    for (char c : ascii) {
        b += c;
        b += '\0';
    }
    return b;
}

// A data folder of the test's own under the temporary folder, named after the test and the run's
// seed so that runs side by side keep apart; `Write` fills it afresh.
class DataFolderTest : public ::testing::Test {
protected:
    explicit DataFolderTest(const std::string& prefix) : mPrefix(prefix) { }
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path()
            / (mPrefix + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    void Write(const std::map<std::string, std::string>& files)
    {
        std::filesystem::remove_all(mFolder);
        for (const auto& [rel, bytes] : files) {
            std::filesystem::create_directories((mFolder / rel).parent_path());
            std::ofstream(mFolder / rel, std::ios::binary) << bytes;
        }
    }
    std::string mPrefix;
    std::filesystem::path mFolder;
};

} // namespace linttest
