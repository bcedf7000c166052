// The skin: keys of its files, typed reads recorded as properties (which win over the file),
// texts, image files, resource groups and the helpers of its texts.
#include "library/ui/Skin.h"

#include "engine/graphics/Image.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/ResourceManager.h"
#include "library/Properties.h"
#include "library/ui/UiPropertyHolder.h"
#include "library/ui/UiPropertyManager.h"
#include "platform/DebugOutput.h"
#include "tests/engine/app/AppBaseFixture.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace {

using tovak::ui::Skin;
using tovak::ui::Tokens;

// Two "main" elements share a path on purpose: the second has just a position, so "30; 40"
// replaces "10; 20" while the offset and the other attributes of the first remain. Several values
// are malformed or have too many or too few numbers; the tests below rely on how each of them is
// read, so a change here moves their expected results.
const char* kSkinFile = "<?xml version=\"1.0\"?>\n"
                        "<menu x=\"7\">\n"
                        "  <window_name>Brakken</window_name>\n"
                        "  <main position=\"10; 20\" offset=\"1;2\" flag=\"TRUE\" other=\"True\" one=\"1\" yes=\"yes\""
                        " scale=\"1.23456789\" bad=\"1.5x\" width=\"12.9\" font_id=\"x\">\n"
                        "    <logo path=\"images/%name%.png\"/>\n"
                        "  </main>\n"
                        "  <sizes a=\"1\"><a dimensions=\"100; 50; 3\"/><b dimensions=\"100;50\"/>"
                        "<c dimensions=\"100 50\"/></sizes>\n"
                        "  <colors><red color=\"255; 0; 0\"/><half color=\"255; 0; 0; 128; 7\"/>"
                        "<few color=\"1; 2\"/></colors>\n"
                        "  <main position=\"30; 40\"/>\n"
                        "  <fonts><title id=\"\"/><body id=\"nofont\"/></fonts>\n"
                        "</menu>\n";

// Gives each test its own pair of property managers and a scratch folder with a skin file and a
// texts file. Tests either build a Skin directly with MakeSkin or go through create_skin, which
// works from the module-wide settings.
class SkinTest : public apptest::AppBaseTest {
protected:
    void SetUp() override
    {
        AppBaseTest::SetUp();
        // A skin records what it reads in these managers, so they are in place before a test makes
        // one.
        tovak::ui::set_language_property_manager(&mLanguage);
        tovak::ui::set_common_property_manager(&mCommon);
        mFolder.Put("skin.xml", kSkinFile);
        mFolder.Put("texts.xml", "<texts><hello>Hello %who%</hello></texts>");
    }
    void TearDown() override
    {
        // Skins go first: a main skin made with create_skin was handed the pointer in mManager,
        // and both kinds record in the property managers that are unhooked further down.
        tovak::ui::destroy_skin();
        mSkin.reset();
        mManager.reset();
        tovak::ui::set_language_property_manager(nullptr);
        tovak::ui::set_common_property_manager(nullptr);
        // The settings are module-wide, so a file name left here would point later tests at a
        // scratch folder that is gone. The suffix is not in this list; the tests that set it
        // change it back themselves.
        Skin::set_resources_file("properties/resources.xml");
        Skin::set_skin_file("");
        Skin::set_common_skin_file("");
        Skin::set_data_folder("data/");
        AppBaseTest::TearDown();
    }

    // The reference is good until the next MakeSkin or TearDown. There is no resource manager
    // behind this skin, so it serves for keys, properties, texts and image files, not for resource
    // groups.
    Skin& MakeSkin(bool common = false)
    {
        mSkin = std::make_unique<Skin>(nullptr, mFolder / "skin.xml", "en", mFolder / "texts.xml", common);
        return *mSkin;
    }

    // The stored text of a property, or "(none)".
    std::string Stored(const std::string& path, const std::string& attr, bool common = false)
    {
        // Reads the property manager and not the skin, so it shows what has been recorded without
        // recording more. "(none)" keeps a property that was not made apart from one recorded with
        // an empty text.
        tovak::ui::UiPropertyHolder holder(path, common);
        const auto property = holder.group() ? holder.group()->find(attr) : nullptr;
        return property ? property->value() : "(none)";
    }

    // The module holds the addresses of these two managers from SetUp to TearDown.
    tovak::ui::UiPropertyManager mLanguage;
    tovak::ui::UiPropertyManager mCommon;
    platform::test::ScratchFolder mFolder;
    // Declared before mSkin, so it would also be destroyed after it.
    std::unique_ptr<Engine::ResourceManager> mManager;
    std::unique_ptr<Skin> mSkin;
};

TEST_F(SkinTest, KeysFollowTheElementPathsAndTheLaterValueWins)
{
    Skin& skin = MakeSkin();
    // The leading slash is what reaches the top element; its children are found under "menu/..."
    // without one.
    EXPECT_EQ(skin.attribute_text("/menu", "x"), "7"); // the top element's own attributes
    EXPECT_EQ(skin.attribute_text("menu", "x"), "");
    EXPECT_EQ(skin.attribute_text("menu/main", "position"), "30; 40");
    EXPECT_EQ(skin.attribute_text("menu/main", "offset"), "1;2");
    EXPECT_EQ(skin.attribute_text("menu/sizes/a", "dimensions"), "100; 50; 3");
    // The one-argument form wants the attribute after "/@"; the other form takes path and
    // attribute apart.
    EXPECT_TRUE(skin.value_exist("menu/main/@scale"));
    EXPECT_TRUE(skin.value_exist("/menu/@x"));
    EXPECT_FALSE(skin.value_exist("menu", "x"));
    // The check records the text as the file has it, with all its digits, where a float read would
    // shorten it.
    EXPECT_EQ(Stored("menu/main", "scale"), "1.23456789"); // recorded by the check
    EXPECT_EQ(Stored("menu", "x"), "(none)");
    // A path with no "/@" part is an error of the caller and raises, rather than counting as an
    // absent attribute.
    try {
        skin.value_exist("menu/main");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid path at attempt to check up existence of attribute");
    }
}

TEST_F(SkinTest, TypedReadsRecordPropertiesThatWinLater)
{
    Skin& skin = MakeSkin();
    // Just the word "true" counts, in whatever case; "1" and "yes" read as false, the same as a
    // missing attribute.
    const struct {
        const char* attr;
        bool value;
    } flags[] = {{"flag", true}, {"other", true}, {"one", false}, {"yes", false}, {"missing", false}};
    for (const auto& f : flags)
        EXPECT_EQ(skin.value<bool>("menu/main", f.attr), f.value) << f.attr;
    // A missing attribute is recorded empty, and the next read finds that property.
    EXPECT_EQ(Stored("menu/main", "missing"), "");
    EXPECT_EQ(skin.value<std::string>("menu/main", "font_id"), "x");
    // The file still says "x", so a "y" at the next read can have come from the property alone.
    tovak::ui::UiPropertyHolder("menu/main", false).group()->find("font_id")->set_value("y");
    EXPECT_EQ(skin.value<std::string>("menu/main", "font_id"), "y");
    // The common skin records in the common manager.
    Skin common(nullptr, mFolder / "skin.xml", "", "", true);
    // The last constructor argument makes this a common skin, and Stored is told to look in the
    // common manager to match.
    EXPECT_EQ(common.value<std::string>("menu/main", "offset"), "1;2");
    EXPECT_EQ(Stored("menu/main", "offset", true), "1;2");
}

TEST_F(SkinTest, FloatsKeepSixDigitsInTheirProperty)
{
    Skin& skin = MakeSkin();
    // The first read converts the file's own text and records the result with six digits; the
    // second finds that record. The two differ by about 0.000002, more than EXPECT_FLOAT_EQ lets
    // pass, so each line pins its own source.
    EXPECT_FLOAT_EQ(skin.value<float>("menu/main", "scale", false, 0.0f), 1.23456789f);
    EXPECT_EQ(Stored("menu/main", "scale"), "1.23457");
    EXPECT_FLOAT_EQ(skin.float_value("menu/main", "scale"), 1.23457f);
    // The fraction is cut off and not rounded, or 12.9 would give 13.
    EXPECT_EQ(skin.int_value("menu/main", "width"), 12);
    // A default that was used is recorded like a value from the file, so later reads of the
    // attribute find 2.5 as a property.
    EXPECT_FLOAT_EQ(skin.value<float>("menu/main", "nothing", true, 2.5f), 2.5f);
    EXPECT_EQ(Stored("menu/main", "nothing"), "2.5");

    // A missing attribute and one with trailing characters, "1.5x", give the same message, which
    // names the attribute and the path.
    for (const char* attr : {"absent", "bad"}) {
        try {
            skin.float_value("menu/main", attr);
            FAIL() << attr;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(),
                "Attempt to read incorrect value of parameter '" + std::string(attr) + "' on a path 'menu/main'");
        }
    }
    // A stored text that is not a float raises even with a default.
    tovak::ui::UiPropertyHolder("menu/main", false).value("word", "big");
    // The default stands in for a value that is absent, not for one that cannot be converted.
    EXPECT_THROW(skin.value<float>("menu/main", "word", true, 1.0f), std::runtime_error);
}

TEST_F(SkinTest, PointsSizesAndColours)
{
    Skin& skin = MakeSkin();
    // The position comes from the second "main" element and the offset from the first, as the
    // later one has no offset to replace it.
    EXPECT_EQ(skin.position("menu/main"), (tovak::math::Point2<int>(30, 40)));
    EXPECT_EQ(skin.offset("menu/main"), (tovak::math::Point2<int>(1, 2)));
    // The property is written from the parsed numbers, so the file's "1;2" comes back with a space
    // after the semicolon.
    EXPECT_EQ(Stored("menu/main", "offset"), "1; 2");
    // Three numbers are one too many for a size and give 0 by 0, as a missing element does.
    // Without a semicolon the character after the first number is lost as a separator: "100 50"
    // loses its 5 and leaves 100 by 0.
    const struct {
        const char* path;
        int width, height;
    } sizes[] = {{"menu/sizes/a", 0, 0}, {"menu/sizes/b", 100, 50}, {"menu/sizes/c", 100, 0}, {"menu/none", 0, 0}};
    for (const auto& s : sizes)
        EXPECT_EQ(skin.dimensions(s.path), (tovak::math::Dimensions2<int>(s.width, s.height))) << s.path;

    // Packs a colour with alpha in the top byte, then red, green and blue, so opaque red is
    // 0xFFFF0000.
    const auto argb = [](const Engine::Color& c) { return Engine::Color(c).ToInt(); };
    EXPECT_EQ(argb(skin.color("menu/colors/red")), static_cast<int>(0xFFFF0000u));
    // The fifth number in the file is dropped and the fourth is the alpha, 128 or 0x80. What gets
    // recorded is the four numbers used, so the next read finds a well-formed property.
    EXPECT_EQ(argb(skin.color("menu/colors/half")), 0x80FF0000);
    EXPECT_EQ(Stored("menu/colors/half", "color"), "255; 0; 0; 128");
    // Two numbers are too few for a colour, and the result is opaque black rather than an error.
    EXPECT_EQ(argb(skin.color("menu/colors/few")), static_cast<int>(0xFF000000u));
    // The same five numbers stored as a property read as black.
    tovak::ui::UiPropertyHolder("menu/colors/stored", false).value("color", "255; 0; 0; 128; 7");
    EXPECT_EQ(argb(skin.color("menu/colors/stored")), static_cast<int>(0xFF000000u));
}

// The files are read when the skin is made: what becomes of them later changes no lookup, the
// first ones coming from two threads at once.
TEST_F(SkinTest, TheFilesAreReadWhenTheSkinIsMade)
{
    Skin& skin = MakeSkin();
    // Both files now hold other values under the same keys, so a lookup that went back to the disk
    // would give "8", "1; 1" or "Bye".
    mFolder.Put("skin.xml", "<menu x=\"8\"><main position=\"1; 1\"/></menu>");
    mFolder.Put("texts.xml", "<texts><hello>Bye</hello></texts>");
    std::string position;
    std::wstring hello;
    // The thread stores its results and leaves the checks to the main thread.
    std::thread other([&] {
        position = skin.attribute_text("menu/main", "position");
        hello = skin.text("texts/hello");
    });
    // These two lookups run while the other thread may still be in its own.
    const std::string x = skin.attribute_text("/menu", "x");
    const bool has_hello = skin.has_text("texts/hello");
    // The join must come before position and hello are read, since the other thread writes them.
    other.join();
    EXPECT_EQ(x, "7");
    EXPECT_EQ(position, "30; 40");
    EXPECT_TRUE(has_hello);
    EXPECT_EQ(hello, L"Hello %who%");
}

TEST_F(SkinTest, TextsAndTokens)
{
    Skin& skin = MakeSkin();
    EXPECT_EQ(skin.text("texts/hello"), L"Hello %who%");
    EXPECT_EQ(skin.text_with_tokens("texts/hello", {{"%who%", "you"}}), L"Hello you");
    EXPECT_TRUE(skin.has_text("texts/hello"));
    // A key with no text comes back as the text itself.
    EXPECT_EQ(skin.text("no/such/key"), L"no/such/key");
    // Such a key is returned untouched: its tokens are not replaced, even when one matches.
    EXPECT_EQ(skin.text_with_tokens("%who%", {{"%who%", "you"}}), L"%who%");

    // The tokens are applied one after the other, and a later one sees what an earlier one put in:
    // first "%b%-%b%-%b%", then "x-x-x".
    EXPECT_EQ(tovak::ui::replace_tokens("%a%-%b%-%a%", {{"%a%", "%b%"}, {"%b%", "x"}}), "x-x-x");
    // Text just put in is not searched again for the same token, or "a" giving "aa" would not come
    // to an end.
    EXPECT_EQ(tovak::ui::replace_tokens("aa", {{"a", "aa"}}), "aaaa");
}

TEST(SkinHelpers, SuffixesNumbersAndFloats)
{
    // The suffix goes before the last dot of the file name. A dot in a folder name does not count,
    // so "a.b/resources" has no extension and the suffix is added at the end.
    const struct {
        const char* file;
        const char* suffix;
        const char* result;
    } names[] = {{"properties/resources.xml", "en", "properties/resources_en.xml"},
        {"properties/resources.xml", "", "properties/resources_.xml"}, {"resources", "en", "resources_en"},
        {"a.b/resources", "en", "a.b/resources_en"}, {"data\\skin.v2.xml", "de", "data\\skin.v2_de.xml"}};
    for (const auto& n : names)
        EXPECT_EQ(tovak::ui::suffixed_file_name(n.file, n.suffix), n.result) << n.file;

    // One vector serves all the calls. Each call starts it afresh, so the check below sees the
    // numbers of the last call and no leftovers.
    std::vector<int> values;
    EXPECT_EQ(tovak::ui::parse_ints("10; 20", 3, values), 2);
    EXPECT_EQ(tovak::ui::parse_ints("10;20;", 3, values), 2);
    EXPECT_EQ(tovak::ui::parse_ints("10, 20", 3, values), 2);
    // The character after a number is taken as the separator whatever it is. Here that is the 2,
    // so the second number read is 0.
    EXPECT_EQ(tovak::ui::parse_ints("10 20", 3, values), 2);
    EXPECT_EQ(values, (std::vector<int>{10, 0}));
    // The second argument is a limit: reading stops after three numbers and the fourth is ignored.
    EXPECT_EQ(tovak::ui::parse_ints("1; 2; 3; 4", 3, values), 3);

    float f = -1.0f;
    EXPECT_TRUE(tovak::ui::try_parse_float("1.5", f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    // The whole text must be the number, from the first character to the last.
    for (const char* text : {" 1.5", "1.5x", "", "x"})
        EXPECT_FALSE(tovak::ui::try_parse_float(text, f)) << text;
}

// The direct read of plain numbers must take and refuse exactly what the stream does, to the
// same bits: signs, points, exponents, words a converter knows, and numbers out of range.
TEST(SkinHelpers, FloatsAreReadAsTheStreamReadsThem)
{
    const char* const texts[]
        = {"1.5", "-1.5", "+1.5", "0", "-0", "+0", ".5", "-.5", "5.", ".", "-", "+", "+-1", "-+1", "--1", "1e5", "1E-5",
            "1e+5", "-2.5e3", "1e", "1e+", "e5", "0x10", "0x1p3", "inf", "-inf", "nan", "infinity", "1e40", "-1e40",
            "1e-40", "1e-50", "-1e-50", "3.4028235e38", "3.4028236e38", "0.1000000000000000055511151231257827",
            "123456789012345678901234567890", "00012.50", "1,5", "1.5.2", " 1", "1 ", "1\n", "", "x", "1.5f"};
    for (const char* text : texts) {
        // Both results start from the same odd value, so a refused text also has to leave the same
        // thing behind in each of them.
        float fast = -7.0f;
        float stream = -7.0f;
        const bool fast_read = tovak::ui::try_parse_float(text, fast);
        // The stream version is the reference; the direct one has to follow it even where its
        // answer looks strange.
        const bool stream_read = tovak::ui::read_float_by_stream(text, stream);
        EXPECT_EQ(fast_read, stream_read) << text;
        // Compared as bits because == would take -0 for 0 and would find a NaN unequal to itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(fast), std::bit_cast<uint32_t>(stream)) << text;
    }
}

TEST_F(SkinTest, ImageFilesAreCachedEvenWhenTheyFail)
{
    MakeRunningApp();
    // The data folder is a relative path, so the scratch folder has to be the current one for the
    // images to be found.
    platform::test::CurrentFolderScope current(mFolder.Path());
    Skin::set_data_folder("data/");
    Skin& skin = MakeSkin();
    // The path attribute "images/%name%.png" has its token replaced and the data folder put in
    // front.
    EXPECT_EQ(skin.file_path("menu/main/logo", {{"%name%", "logo"}}), "data/images/logo.png");
    // The file does not exist yet. This null result is what the cache keeps, and the checks after
    // the picture is written depend on it.
    EXPECT_EQ(skin.image_at("menu/main/logo", {{"%name%", "logo"}}), nullptr);

    ImageLib::Image picture(3, 2);
    // Put makes the folders on the way along with an empty file, which the picture then
    // overwrites.
    mFolder.Put("data/images/logo.png", "");
    ASSERT_TRUE(ImageLib::WritePNGImage(mFolder / "data/images/logo.png", &picture));
    EXPECT_EQ(skin.load_image_file("data/images/logo.png"), nullptr); // the failure was cached
    // Passing true does not get round the cached failure either; clearing the cache does.
    EXPECT_EQ(skin.load_image_file("data/images/logo.png", true), nullptr);
    skin.clear_image_cache();
    const Skin::ImagePtr image = skin.load_image_file("data/images/logo.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 3);
    // Both ways of asking share one cache under the finished path, so they return the very same
    // image.
    EXPECT_EQ(skin.image_at("menu/main/logo", {{"%name%", "logo"}}), image);
}

TEST_F(SkinTest, ResourcesComeFromTheManifestsTheMainSkinParses)
{
    MakeRunningApp();
    ImageLib::Image picture(2, 2);
    ASSERT_TRUE(ImageLib::WritePNGImage(mFolder / "pic.png", &picture));
    // The defaults carry the scratch folder's full path, so the pictures are found whatever the
    // current folder is.
    const std::string head = "<ResourceManifest><Resources id=\"g\"><SetDefaults path=\"" + mFolder.Path() + "\"/>";
    mFolder.Put("res.xml", head + "<Image path=\"pic.png\"/></Resources></ResourceManifest>");
    // The suffixed manifest adds to group "g" of the plain one, and loading that group once brings
    // the images of both. Its "broken" group sets no defaults of its own, yet the error expected
    // below has the folder of the first group in front of "none.png".
    mFolder.Put("res_en.xml",
        head
            + "<Image path=\"pic.png\" id=\"en_pic\"/></Resources>"
              "<Resources id=\"broken\"><Image path=\"none.png\"/></Resources></ResourceManifest>");
    Skin::set_resources_file(mFolder / "res.xml");
    Skin::set_skin_file(mFolder / "skin.xml");
    // The suffix counts while the skin is made. It is changed again right after create_skin, and
    // "en_pic" is still found.
    Skin::set_suffix("en");
    mManager = std::make_unique<Engine::ResourceManager>(mApp.get());
    tovak::ui::create_skin(mManager.get());
    Skin::set_suffix("");
    Skin& skin = *tovak::ui::skin();

    // Before its group is loaded, an image asked for with image() raises, while find_image()
    // answers with null. Fonts make the same difference further down.
    EXPECT_THROW(skin.image("pic"), std::runtime_error); // not loaded yet
    EXPECT_EQ(skin.find_image("pic"), nullptr);
    skin.load_resources("g");
    EXPECT_NE(skin.image("pic"), nullptr);
    EXPECT_NE(skin.find_image("en_pic"), nullptr);
    // The failure goes to the error log, which shows on the debug output too.
    std::string logged;
    // The sink is a plain function pointer, so the string to fill travels through the second
    // argument.
    platform::SetDebugSink(
        [](std::string_view text, void* to) { static_cast<std::string*>(to)->append(text); }, &logged);
    try {
        skin.load_resources("broken");
        // ADD_FAILURE goes on where FAIL would return from the test, leaving the sink in place
        // with a pointer to a string that no longer exists.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to load image: " + (mFolder / "none.png"));
    }
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_NE(logged.find("Failed to load image: " + (mFolder / "none.png")), std::string::npos) << logged;
    try {
        skin.font("nofont");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Font resource not found: nofont");
    }
    EXPECT_EQ(skin.find_font("nofont"), nullptr);
    EXPECT_EQ(skin.font_of("menu/fonts/title"), nullptr);
    EXPECT_THROW(skin.font_of("menu/fonts/body"), std::runtime_error);

    // The common skin reads the common skin file and records in the common manager.
    Skin::set_common_skin_file(mFolder / "skin.xml");
    tovak::ui::create_common_skin(mManager.get());
    ASSERT_NE(tovak::ui::common_skin(), nullptr);
    // The common skin reads the position first and the main skin does not ask for it, so a record
    // in the language manager would mean the two are mixed up.
    EXPECT_EQ(tovak::ui::common_skin()->position("menu/main"), (tovak::math::Point2<int>(30, 40)));
    EXPECT_EQ(Stored("menu/main", "position", true), "30; 40");
    EXPECT_EQ(Stored("menu/main", "position"), "(none)");
    tovak::ui::create_common_skin(nullptr); // it lives on; let it not point at this test's manager

    // A new main skin takes the place of the old one.
    tovak::ui::create_skin(mManager.get());
    // The old skin has been replaced, so the reference serves for its address here and must not be
    // read through.
    EXPECT_NE(tovak::ui::skin(), &skin);
    tovak::ui::destroy_skin();
    EXPECT_EQ(tovak::ui::skin(), nullptr);
}

// A group put off is loaded by the first image or font asked of any skin, or when the program
// says so; one that fails raises there; a missing resources file is still told at once.
TEST_F(SkinTest, AGroupPutOffLoadsAtItsFirstUse)
{
    MakeRunningApp();
    ImageLib::Image picture(2, 2);
    ASSERT_TRUE(ImageLib::WritePNGImage(mFolder / "pic.png", &picture));
    // Groups "g" and "h" load cleanly; "broken" names a picture that does not exist, which shows
    // when a load is really tried.
    mFolder.Put("res.xml",
        "<ResourceManifest><Resources id=\"g\"><SetDefaults path=\"" + mFolder.Path()
            + "\"/><Image path=\"pic.png\"/></Resources><Resources id=\"h\"><SetDefaults path=\"" + mFolder.Path()
            + "\"/><Image path=\"pic.png\" id=\"other\"/></Resources><Resources id=\"broken\"><Image "
              "path=\"none.png\"/></Resources></ResourceManifest>");
    Skin::set_resources_file(mFolder / "res.xml");
    Skin::set_skin_file(mFolder / "skin.xml");
    mManager = std::make_unique<Engine::ResourceManager>(mApp.get());
    tovak::ui::create_skin(mManager.get());
    Skin::set_common_skin_file(mFolder / "skin.xml");
    tovak::ui::create_common_skin(mManager.get());

    tovak::ui::skin()->load_resources_when_needed("g");
    EXPECT_FALSE(mManager->IsGroupLoaded("g"));
    // The waiting groups belong to no single skin: the main skin put "g" off, and a lookup on the
    // common one loads it.
    EXPECT_NE(tovak::ui::common_skin()->find_image("pic"), nullptr); // asked of the other skin
    EXPECT_TRUE(mManager->IsGroupLoaded("g"));

    tovak::ui::skin()->load_resources_when_needed("h");
    // Loads what waits without a lookup, for a program that wants to choose the moment.
    tovak::ui::load_pending_resources();
    EXPECT_TRUE(mManager->IsGroupLoaded("h"));

    tovak::ui::skin()->load_resources_when_needed("broken");
    // The font lookup has to load the waiting group first, so the group's failure comes out of a
    // call that otherwise answers null for an unknown name.
    EXPECT_THROW(tovak::ui::skin()->find_font("nofont"), std::runtime_error);
    // A failed group is taken off the waiting list. Otherwise both of these lookups would raise
    // again.
    EXPECT_EQ(tovak::ui::skin()->find_image("other"), tovak::ui::skin()->image("other")); // nothing waits now

    // Groups still waiting are forgotten with the skin.
    tovak::ui::skin()->load_resources_when_needed("broken");
    tovak::ui::destroy_skin();
    EXPECT_NO_THROW(tovak::ui::load_pending_resources());
    // The common skin outlives the test, so it is made anew without this test's manager.
    tovak::ui::create_common_skin(nullptr);

    Skin::set_resources_file(mFolder / "no-resources.xml");
    tovak::ui::create_skin(mManager.get());
    // The missing file raises from the call that puts the group off, not from a later lookup.
    EXPECT_THROW(tovak::ui::skin()->load_resources_when_needed("Init"), std::runtime_error);
}

TEST_F(SkinTest, AMissingResourcesFileIsNamedWhenItsGroupIsAskedFor)
{
    MakeRunningApp();
    Skin::set_resources_file(mFolder / "no-resources.xml");
    Skin::set_skin_file(mFolder / "skin.xml");
    Skin::set_suffix("en");
    mManager = std::make_unique<Engine::ResourceManager>(mApp.get());
    // Making the skin does not raise although its resources file is missing; the error waits for
    // the first group asked for.
    tovak::ui::create_skin(mManager.get());
    Skin::set_suffix("");
    try {
        tovak::ui::skin()->load_resources("Init");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // rfind with position 0 tests how the text begins. The message must name the file without
        // the suffix; the reason after the colon is left open.
        EXPECT_EQ(what.rfind("Cannot read resources file " + (mFolder / "no-resources.xml") + ": ", 0), 0u) << what;
    }
}

} // namespace
