// The check of the objects catalogue on small hand-made folders: kinds are counted by their
// pictures, and a picture recoloured under another name is found, while two things of one outline
// shaded each its own way, and a difference repeating the scenery it changes, pass.
#include "tools/datagen/lint/CatalogueRules.h"

#include "tests/tools/LintTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <png.h>
#include <string>
#include <vector>

// Named, not anonymous: the suite's files are built as one unit, beside the data check's own test.
namespace catalogue_rules_test {

namespace fs = std::filesystem;

constexpr int kSide = 32;

// A kSide x kSide picture: `colour(x, y)` gives 0xAARRGGBB, or 0 where nothing is drawn.
void WritePicture(const fs::path& file, const std::function<uint32_t(int, int)>& colour)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = colour(x, y);
            rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), 0, nullptr));
}

uint32_t Shade(uint32_t rgb, float light)
{
    auto channel = [&](int shift) { return uint32_t(std::lround(((rgb >> shift) & 255) * light)) << shift; };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// A disc lit from the upper left, in a colour; a square with stripes down it; the same square
// dark at its rim and light in its middle; a triangle.
uint32_t Disc(int x, int y, uint32_t rgb)
{
    const float dx = x - 15.5f, dy = y - 15.5f;
    return dx * dx + dy * dy < 144 ? Shade(rgb, 1.0f - (dx + dy + 24) / 60) : 0;
}
uint32_t Striped(int x, int y)
{
    return x >= 4 && x < 28 && y >= 4 && y < 28 ? Shade(0x8A6A3A, x % 6 < 3 ? 1 : 0.5f) : 0;
}
uint32_t Framed(int x, int y)
{
    if (x < 4 || x >= 28 || y < 4 || y >= 28)
        return 0;
    const int rim = std::min(std::min(x - 4, 27 - x), std::min(y - 4, 27 - y));
    return Shade(0xC8A040, rim < 4 ? 0.3f : 1.0f);
}
uint32_t Triangle(int x, int y)
{
    return y >= 4 && y < 28 && std::abs(x - 16) * 2 < y ? Shade(0x3A8A4A, 0.5f + y / 64.0f) : 0;
}

struct Kind {
    const char* name;
    const char* picture;
    const char* group; // "Clutter", "Things" or "Differences"
};

std::string Catalogue(const std::vector<Kind>& kinds)
{
    std::string objects = "<objects>\n";
    int i = 0;
    for (const Kind& kind : kinds) {
        const std::string tag = "obj" + std::to_string(i++), group = kind.group;
        objects += "  <" + tag + ">\n    <name value=\"" + kind.name + "\" />\n    <group value=\"" + group + "\" />\n";
        if (group == "Things")
            objects += "    <randomable value=\"true\" />\n";
        objects += std::string("    <presentation file_name=\"") + kind.picture + "\""
            + (group == "Things" ? std::string(" title_key=\"objects/") + kind.name + "\"" : "")
            + (group == "Clutter" ? " takeable=\"false\"" : "") + " junction_point=\"16; 30\" />\n  </" + tag + ">\n";
    }
    return objects + "</objects>\n";
}

class CatalogueRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = fs::temp_directory_path()
            / ("catalogue-rules-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mFolder);
        const fs::path objects = mFolder / "gui/objects";
        WritePicture(objects / "disc_red.png", [](int x, int y) { return Disc(x, y, 0xC83020); });
        WritePicture(objects / "disc_blue.png", [](int x, int y) { return Disc(x, y, 0x3050C8); });
        WritePicture(objects / "striped.png", Striped);
        WritePicture(objects / "framed.png", Framed);
        WritePicture(objects / "triangle.png", Triangle);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    std::vector<datalint::Finding> Check(const std::vector<Kind>& kinds)
    {
        fs::create_directories(mFolder / "logic/objects");
        std::ofstream(mFolder / "logic/objects/static.xml") << Catalogue(kinds);
        for (const char* other : {"animated.xml", "compound.xml"})
            std::ofstream(mFolder / "logic/objects" / other) << "<objects>\n</objects>\n";
        datalint::CatalogueRules rules;
        rules.min_scenery = 2;
        rules.min_things = 2;
        return datalint::CheckCatalogue(mFolder, rules);
    }

    fs::path mFolder;
};

using linttest::ExpectFinding;

TEST_F(CatalogueRulesTest, EachFaultIsFoundForItsOwnReason)
{
    // Two of each, all of their own: the striped and the framed square share their outline only.
    const std::vector<Kind> clean = {{"ball", "disc_red", "Clutter"}, {"crate", "striped", "Clutter"},
        {"frame", "framed", "Things"}, {"tent", "triangle", "Things"}};
    struct Case {
        const char* name;
        std::vector<Kind> kinds;
        const char* file; // empty: no finding
        const char* key;
        const char* problem;
    };
    const Case cases[] = {
        {"every kind its own", clean, "", "", ""},
        {"a difference repeating the scenery it changes",
            {clean[0], clean[1], clean[2], clean[3], {"ball_changed", "disc_blue", "Differences"}}, "", "", ""},
        {"two scenery kinds drawing one picture count once",
            {clean[0], {"ball_again", "disc_red", "Clutter"}, clean[2], clean[3]}, "logic/objects", "Clutter",
            "1 picture(s) of scenery"},
        {"a thing no task may ask for is not counted", {clean[0], clean[1], clean[2], {"tent", "triangle", "Props"}},
            "logic/objects", "Things", "1 picture(s) of takeable things"},
        {"a thing recoloured", {clean[0], clean[1], clean[2], {"blue_ball", "disc_blue", "Things"}},
            "gui/objects/disc_red.png", "ball", "the picture of \"blue_ball\" recoloured"},
        {"a picture drawing nothing solid", {clean[0], clean[1], clean[2], clean[3], {"ghost", "empty", "Clutter"}},
            "gui/objects/empty.png", "ghost", "draws nothing solid"},
    };
    WritePicture(mFolder / "gui/objects/empty.png", [](int, int) { return 0x40FFFFFFu; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFinding(Check(c.kinds), c.file, c.key, c.problem);
    }
}

// Outlines are compared at one size: a picture scaled is still the same outline, and the lightness
// inside follows it; a thing of other proportions is never alike.
TEST_F(CatalogueRulesTest, OutlinesAreComparedAtOneSize)
{
    std::vector<uint32_t> small(16 * 16), large(64 * 64), wide(64 * 32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            small[size_t(y) * 16 + x] = Disc(x * 2, y * 2, 0xC83020);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            large[size_t(y) * 64 + x] = Disc(x / 2, y / 2, 0x3050C8);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            wide[size_t(y) * 64 + x] = Disc(x / 2, y, 0x3050C8);
    const datalint::Outline a = datalint::OutlineOf(small.data(), 16, 16),
                            b = datalint::OutlineOf(large.data(), 64, 64), c = datalint::OutlineOf(wide.data(), 64, 32);
    EXPECT_GT(datalint::Likeness(a, b), 0.9f);
    EXPECT_GT(datalint::Shading(a, b), 0.9f);
    EXPECT_EQ(datalint::Likeness(a, c), 0.0f);
}

} // namespace catalogue_rules_test
