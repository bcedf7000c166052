// Reading resource manifests: the records, groups and defaults they give, and the first error
// with the line and file where it happened.
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceNumbers.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Engine::ResourceManager;

// Feeds manifest texts to a `ResourceManager` and checks the records, groups and error texts that
// come out. Each test writes its text to a scratch file, parses it through `Parse` and then looks
// into the manager's maps, for images with the help of `Image`. One manager serves a whole test,
// so defaults and errors carry over from one `Parse` to the next, and some tests rely on that. The
// last test calls the number readers directly, which explains how odd attribute values come out in
// the records.
class ResourceManifestTest : public ::testing::Test {
protected:
    // Writes the manifest and parses it with `manager`; gives its path.
    std::string Parse(const std::string& text, bool expectOk = true, const std::string& name = "resources.xml")
    {
        mFolder.Put(name, text);
        const std::string path = mFolder / name;
        // `EXPECT` rather than `ASSERT`, because a fatal assertion can't be used in a function
        // that returns a value. The path is returned even after a mismatch.
        EXPECT_EQ(mManager.ParseResourcesFile(path), expectOk) << mManager.GetErrorText();
        return path;
    }

    // Returns null for an unknown id, so tests can check it before use. The cast needs no check,
    // as the image map holds image records. The manager keeps ownership.
    const ResourceManager::ImageRes* Image(const std::string& id)
    {
        const auto found = mManager.ImageMap().find(id);
        return found != mManager.ImageMap().end() ? static_cast<const ResourceManager::ImageRes*>(found->second.get())
                                                  : nullptr;
    }

    platform::test::ScratchFolder mFolder;
    // Parsing works without an app, so null is enough here; nothing in these tests loads a
    // resource.
    ResourceManager mManager{nullptr};
};

struct ManifestError {
    const char* text;
    const char* error; // without the file suffix
};

// GoogleTest finds this function by its name and the argument's type, and uses it to show a case
// by its error text instead of raw bytes.
void PrintTo(const ManifestError& e, std::ostream* os) { *os << e.error; }

class ResourceManifestErrorTest : public ResourceManifestTest, public ::testing::WithParamInterface<ManifestError> { };

TEST_P(ResourceManifestErrorTest, RecordsTheFirstErrorWithLineAndFile)
{
    // The path is kept because the expected text ends with the name of the file as it was passed
    // to the parser.
    const std::string path = Parse(GetParam().text, false);
    EXPECT_EQ(mManager.GetErrorText(), std::string(GetParam().error) + " in File '" + path + "'");
    EXPECT_TRUE(mManager.HadError());
}

// Lines count from 1 and give the place where the parser stood when it noticed the problem: a
// section without an id is reported on the line of its `Resources` tag. The duplicate case has no
// equal paths, but "a" and "x/a.png" both give the id "a", because a missing id is taken from the
// file name without folder and extension.
INSTANTIATE_TEST_SUITE_P(Texts, ResourceManifestErrorTest,
    ::testing::Values(ManifestError{"", "Expecting ResourceManifest tag on Line 1"},
        ManifestError{"some text\n<Other/>", "Expecting ResourceManifest tag on Line 2"},
        ManifestError{"<ResourceManifest>\n<Resources>\n<Image path=\"a\"/></Resources></ResourceManifest>",
            "No id specified. on Line 2"},
        ManifestError{
            "<ResourceManifest>\n\n<Group id=\"g\"/></ResourceManifest>", "Invalid Section 'Group' on Line 3"},
        ManifestError{"<ResourceManifest><Resources id=\"g\">\n<Picture path=\"a\"/></Resources></ResourceManifest>",
            "Invalid Section 'Picture' on Line 2"},
        ManifestError{"<ResourceManifest>loose</ResourceManifest>", "Element Not Expected 'loose' on Line 1"},
        ManifestError{"<ResourceManifest><Resources id=\"g\">words</Resources></ResourceManifest>",
            "Element Not Expected 'words' on Line 1"},
        ManifestError{
            "<ResourceManifest><Resources id=\"g\">\n<Image path=\"a\"><x/></Image></Resources></ResourceManifest>",
            "Unexpected element found. on Line 2"},
        ManifestError{"<ResourceManifest><Resources id=\"g\"><Sound id=\"s\"/></Resources></ResourceManifest>",
            "No path specified. on Line 1"},
        ManifestError{"<ResourceManifest><Resources id=\"g\">\n<Image path=\"a\"/>\n<Image path=\"x/a.png\"/>"
                      "</Resources></ResourceManifest>",
            "Resource already defined. on Line 3"},
        ManifestError{"<ResourceManifest><Resources id=\"g\"><Image path=\"a\" anim=\"bounce\"/></Resources>"
                      "</ResourceManifest>",
            "Invalid animation type. on Line 1"},
        ManifestError{"<ResourceManifest><Resources id=\"g\"><Font path=\"!sys:Arial\" size=\"0\"/></Resources>"
                      "</ResourceManifest>",
            "SysFont needs point size on Line 1"},
        // A file cut short inside a section.
        ManifestError{
            "<ResourceManifest><Resources id=\"g\">\n<Image path=\"a\"/>", "Unexpected end of file on Line 2"},
        ManifestError{"<ResourceManifest><Resources id=\"g\">\n<Image path=\"a\">", "Unexpected end of file on Line 2"},
        // The first error wins: the duplicate on line 2 stops the parse before the bad anim.
        ManifestError{"<ResourceManifest><Resources id=\"g\"><Font path=\"f\"/>\n<Font path=\"f\"/>\n"
                      "<Image path=\"a\" anim=\"x\"/></Resources></ResourceManifest>",
            "Resource already defined. on Line 2"}));

TEST_F(ResourceManifestTest, MalformedXmlAndMissingFilesFail)
{
    // The tag is never closed. Only the line and file suffix is checked, so the wording of the XML
    // error itself may change freely.
    Parse("<ResourceManifest><Resources id=\"g\"><Image path=\"a\" </Resources>", false);
    EXPECT_NE(mManager.GetErrorText().find(" on Line 1 in File '"), std::string::npos);

    // The first error stays until loading clears it.
    ResourceManager other(nullptr);
    EXPECT_FALSE(other.ParseResourcesFile(mFolder / "missing.xml"));
    EXPECT_EQ(other.GetErrorText(), "Resource file not found: " + (mFolder / "missing.xml"));
    mFolder.Put("good.xml", "<ResourceManifest/>");
    EXPECT_FALSE(other.ParseResourcesFile(mFolder / "good.xml"));
}

TEST_F(ResourceManifestTest, SectionsOfOneNameInAnyCaseFillOneGroup)
{
    Parse("<?xml version=\"1.0\"?>\n<ResourceManifest>\n"
          "  <Resources id=\"Init\"><Image path=\"a.png\"/></Resources>\n"
          "  <Resources id=\"INIT\"><Sound path=\"b\"/></Resources>\n"
          "  <Resources id=\"init\"><Font path=\"c.txt\"/></Resources>\n"
          "</ResourceManifest>");
    // The group map ignores case, so "Init", "INIT" and "init" lead to a single entry.
    ASSERT_EQ(mManager.GroupMap().size(), 1u);
    const ResourceManager::ResList& list = mManager.GroupMap().begin()->second;
    // Fatal, because the lines below index the list.
    ASSERT_EQ(list.size(), 3u);
    // Records of different kinds stand in one list in the order they were declared, across the
    // three sections.
    EXPECT_EQ(list[0]->mId, "a");
    EXPECT_EQ(list[1]->mId, "b");
    EXPECT_EQ(list[2]->mId, "c");
    // Each record keeps the spelling of its own section, although all three are in the same group.
    EXPECT_EQ(list[1]->mResGroup, "INIT");
    EXPECT_EQ(mManager.GetNumResources("iNiT"), 3);
}

TEST_F(ResourceManifestTest, DefaultsPrefixPathsAndIdsAcrossSectionsAndManifests)
{
    // A separator at the end of a default is dropped: "ui_/" gives the prefix "ui_" and "other\"
    // gives "other", so paths are joined with exactly one slash. Section "h" sets only a path, so
    // the id prefix from "g" still applies and `c.png` becomes "ui_c".
    Parse("<ResourceManifest><Resources id=\"g\">"
          "<SetDefaults path=\"data\" idprefix=\"ui_/\"/>"
          "<Image path=\"images/a.png\"/>"
          "<Image path=\"images/b.png\" id=\"bee\"/>"
          "<Image path=\"!program\" id=\"made\"/>"
          "</Resources><Resources id=\"h\">"
          "<SetDefaults path=\"other\\\"/>"
          "<Image path=\"c.png\"/>"
          "</Resources></ResourceManifest>");
    // The second manifest starts with the defaults the first one left, so `d.png` becomes
    // "other/d.png" with the id "ui_d". Setting both to empty text then ends the prefix, but the
    // joining slash stays, which gives "/e.png".
    Parse("<ResourceManifest><Resources id=\"h\"><Image path=\"d.png\"/>"
          "<SetDefaults path=\"\" idprefix=\"\"/><Image path=\"e.png\"/></Resources></ResourceManifest>",
        true, "second.xml");

    struct Expected {
        const char* id;
        const char* path;
        const char* group;
    };
    // The prefix goes on ids that are written out as well as on derived ones: "bee" becomes
    // "ui_bee". "!program" is a marker and not a file, so it gets no folder in front, though its
    // id is still prefixed.
    for (const Expected& e : {Expected{"ui_a", "data/images/a.png", "g"}, Expected{"ui_bee", "data/images/b.png", "g"},
             Expected{"ui_made", "!program", "g"}, Expected{"ui_c", "other/c.png", "h"},
             Expected{"ui_d", "other/d.png", "h"}, Expected{"e", "/e.png", "h"}}) {
        const ResourceManager::ImageRes* res = Image(e.id);
        ASSERT_NE(res, nullptr) << e.id;
        EXPECT_EQ(res->mPath, e.path) << e.id;
        EXPECT_EQ(res->mResGroup, e.group) << e.id;
    }
    EXPECT_TRUE(Image("ui_made")->mFromProgram);
    EXPECT_FALSE(Image("ui_a")->mFromProgram);
    // The raw attributes are kept as written, so this "id" has no prefix even though the record is
    // filed under "ui_bee".
    EXPECT_EQ(Image("ui_bee")->mXMLAttributes.at(L"id"), L"bee");
    // "!program" records are not loaded, so they are not counted, except in the grand total.
    EXPECT_EQ(mManager.GetNumResources("g"), 2);
    // Three records in "g", one in "h" from the first manifest and two from the second make 6.
    EXPECT_EQ(mManager.GetNumResources(""), 6);
}

// A duplicate is only looked for among records of the same kind, so an image, a sound and a font
// may share the id "x" without an error.
TEST_F(ResourceManifestTest, KindsHaveTheirOwnIds)
{
    Parse("<ResourceManifest><Resources id=\"g\"><Image path=\"a.png\" id=\"x\"/><Sound path=\"s\" id=\"x\"/>"
          "<Font path=\"f.txt\" id=\"x\"/></Resources></ResourceManifest>");
    EXPECT_EQ(mManager.ImageMap().count("x"), 1u);
    EXPECT_EQ(mManager.SoundMap().count("x"), 1u);
    EXPECT_EQ(mManager.FontMap().count("x"), 1u);
}

TEST_F(ResourceManifestTest, ImageAttributes)
{
    // The odd values are deliberate: "3x" has trailing text, several flags are empty and one is
    // "0". The lists have empty entries.
    Parse("<ResourceManifest><Resources id=\"g\"><SetDefaults path=\"d\"/>"
          "<Image path=\"a.png\" alphaimage=\"am.png\" alphagrid=\"ag.png\" alphacolor=\"ff8000\" variant=\"v\" "
          "rows=\"2\" "
          "cols=\"3x\" nopal=\"\" a4r4g4b4=\"0\" minsubdivide=\"\" ddsurface=\"\" nobits2d=\"\"/>"
          "<Image path=\"b.png\" anim=\"Loop\" framedelay=\"40\" rows=\"4\" perframedelay=\"1,2,\" framemap=\"3,,1\"/>"
          "<Image path=\"c.png\" perframedelay=\"1,2,\" nobits3d=\"\"/>"
          "</Resources></ResourceManifest>");
    const ResourceManager::ImageRes* a = Image("a");
    ASSERT_NE(a, nullptr);
    // The default folder goes in front of the alpha pictures as well, not only the main path.
    EXPECT_EQ(a->mAlphaImage, "d/am.png");
    EXPECT_EQ(a->mAlphaGridImage, "d/ag.png");
    EXPECT_EQ(a->mAlphaColor, 0xFF8000u);
    EXPECT_EQ(a->mVariant, "v");
    EXPECT_EQ(a->mRows, 2);
    // Numbers are read up to the first character that doesn't fit, so "3x" gives 3.
    EXPECT_EQ(a->mCols, 3);
    // Flags count by being present, whatever their value: an empty `nopal` switches the palette
    // off, and `a4r4g4b4="0"` still switches that format on.
    EXPECT_FALSE(a->mPalletize);
    EXPECT_TRUE(a->mA4R4G4B4);
    EXPECT_FALSE(a->mA8R8G8B8);
    EXPECT_TRUE(a->mMinimizeSubdivisions);
    EXPECT_TRUE(a->mDDSurface);
    EXPECT_TRUE(a->mPurgeBits); // nobits2d counts without 3-D hardware
    EXPECT_EQ(a->mAnimInfo.mAnimType, 0);

    const ResourceManager::ImageRes* b = Image("b");
    EXPECT_TRUE(b->mPalletize);
    // "Loop" is matched in any case and gives type 3.
    EXPECT_EQ(b->mAnimInfo.mAnimType, 3);
    EXPECT_EQ(b->mAnimInfo.mFrameDelay, 40);
    // The empty entry between the commas reads as 0, so the map keeps three entries.
    EXPECT_EQ(b->mAnimInfo.mFrameMap, (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(b->mAnimInfo.mNumCels, 3); // the frame map's length
    // The text "1,2," ends in an empty entry that reads as 0, and here that 0 comes out as the
    // general frame delay of 40.
    EXPECT_EQ(b->mAnimInfo.mPerFrameDelay, (std::vector<int>{1, 2, 40}));

    const ResourceManager::ImageRes* c = Image("c");
    // With neither `anim` nor `framedelay` the same list keeps its 0.
    EXPECT_EQ(c->mAnimInfo.mPerFrameDelay, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(c->mPurgeBits);
}

TEST_F(ResourceManifestTest, SoundAndFontAttributes)
{
    // The second sound has values that are not numbers, to show that they cause no parse error but
    // leave the defaults in place.
    Parse("<ResourceManifest><Resources id=\"g\">"
          "<Sound path=\"s1\" volume=\"0.25\" pan=\"-300\"/><Sound path=\"s2\" volume=\"junk\" pan=\"x\"/>"
          "<Font path=\"!sys:Arial\" id=\"sys\" size=\"12\" bold=\"\" shadow=\"\"/>"
          "<Font path=\"f.txt\" image=\"glyphs.png\" tags=\"a, b\tc\"/>"
          "<Font path=\"!ref:sys\" id=\"copy\"/>"
          "</Resources></ResourceManifest>");
    // `at` throws for a missing id, which fails the test before a bad pointer could be used.
    const auto* s1 = static_cast<const ResourceManager::SoundRes*>(mManager.SoundMap().at("s1").get());
    EXPECT_DOUBLE_EQ(s1->mVolume, 0.25);
    EXPECT_EQ(s1->mPanning, -300);
    const auto* s2 = static_cast<const ResourceManager::SoundRes*>(mManager.SoundMap().at("s2").get());
    // -1 means that no volume was set, so the unreadable "junk" is treated like a missing
    // attribute.
    EXPECT_DOUBLE_EQ(s2->mVolume, -1.0);
    EXPECT_EQ(s2->mPanning, 0);

    const auto* sys = static_cast<const ResourceManager::FontRes*>(mManager.FontMap().at("sys").get());
    EXPECT_TRUE(sys->mSysFont);
    // The "!sys:" mark is taken off and only the face name stays. A "!ref:" path, checked at the
    // end of this test, keeps its mark.
    EXPECT_EQ(sys->mPath, "Arial");
    EXPECT_EQ(sys->mSize, 12);
    EXPECT_TRUE(sys->mBold);
    EXPECT_TRUE(sys->mShadow);
    EXPECT_FALSE(sys->mItalic);
    const auto* f = static_cast<const ResourceManager::FontRes*>(mManager.FontMap().at("f").get());
    EXPECT_FALSE(f->mSysFont);
    EXPECT_EQ(f->mImagePath, "glyphs.png");
    // The record holds the tags as one unsplit text, with comma, blank and tab still in it.
    EXPECT_EQ(f->mTags, "a, b\tc");
    EXPECT_EQ(static_cast<const ResourceManager::FontRes*>(mManager.FontMap().at("copy").get())->mPath, "!ref:sys");
}

TEST(ResourceNumbersTest, ReadLikeTheWideConversions)
{
    using namespace Engine::ResourceNumbers;
    struct IntCase {
        const wchar_t* text;
        int value;
    };
    // Leading blanks and a sign are accepted, reading stops at the first other character, and text
    // without digits gives 0. Values out of range are held at the limits of a 32-bit int. The
    // lowest one is written as a subtraction because 2147483648 doesn't fit in an int. A failure
    // prints the length of the text.
    for (const IntCase& c : {IntCase{L"12", 12}, IntCase{L"  -7px", -7}, IntCase{L"+3", 3}, IntCase{L"", 0},
             IntCase{L"x1", 0}, IntCase{L"99999999999", 2147483647}, IntCase{L"-99999999999", -2147483647 - 1}})
        EXPECT_EQ(ReadInt(c.text), c.value) << std::wstring(c.text).size();

    double d = -1.0;
    EXPECT_TRUE(ReadDouble(L" 0.5dB", d));
    EXPECT_DOUBLE_EQ(d, 0.5);
    EXPECT_TRUE(ReadDouble(L"-2e1", d));
    EXPECT_DOUBLE_EQ(d, -20.0);
    // On failure the output is left alone, so `d` still has the -20 from the line before. This
    // lets a caller store its default first and ignore the result.
    EXPECT_FALSE(ReadDouble(L"loud", d));
    EXPECT_DOUBLE_EQ(d, -20.0);

    uint32_t h = 7;
    // The "0x" is optional and digits may be in either case; reading stops at the blank in "ffFFff
    // zz".
    EXPECT_TRUE(ReadHex(L"0x1F", h));
    EXPECT_EQ(h, 0x1Fu);
    EXPECT_TRUE(ReadHex(L"ffFFff zz", h));
    EXPECT_EQ(h, 0xFFFFFFu);
    EXPECT_FALSE(ReadHex(L"zz", h));
    EXPECT_EQ(h, 0xFFFFFFu);

    // Each comma separates two entries and an empty entry counts as 0, so "1,2," has three. Empty
    // text has no entries at all, rather than a single 0.
    EXPECT_EQ(ReadIntList(L"1,2,"), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(ReadIntList(L",5"), (std::vector<int>{0, 5}));
    EXPECT_TRUE(ReadIntList(L"").empty());
}

} // namespace
