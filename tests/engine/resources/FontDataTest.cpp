// Font descriptions: the commands, their errors as pop-ups, and shared layer images.
#include "engine/resources/FontData.h"

#include "FontFixture.h"
#include "platform/CodePage.h"

#include <cwchar>

namespace fonttest {

namespace {

// The first line of each pop-up. The path is converted from code page 1251, since the pop-up texts
// are wide strings.
std::wstring Header(const std::string& file)
{
    return L"Font Descriptor Error in " + platform::Cp1251ToWide(file) + L"\r\n";
}

} // namespace

TEST_F(FontTest, UnknownLayerGivesTwoPopupsWithLineAndCommand)
{
    const std::string file = Describe("CreateLayer Main;\n\n# a comment\n\nLayerSetAscent Main 3;\n\n"
                                      "LayerSetAscent\n  Ghost 3;\nLayerSetAscent Main 4;\n");
    Engine::FontData data;
    // Load returns true even though the description failed, so success has to be read from
    // mInitialized.
    ASSERT_TRUE(data.Load(mApp.get(), file));
    EXPECT_FALSE(data.mInitialized);
    // The quoted command keeps its line break but loses the indentation of the second line.
    const std::wstring command = L"LayerSetAscent\nGhost 3";
    EXPECT_EQ(PopupTexts(),
        (std::vector<std::wstring>{Header(file) + L"Undefined Layer on Line 7:\r\n\r\n" + command,
            Header(file) + L"Invalid Paramater Type on Line 7:\r\n\r\n" + command}));
    // The value is 3 and not 4, because the command after the failing one is not carried out.
    EXPECT_EQ(data.mFontLayerList.front().mAscent, 3); // earlier commands stay in effect
}

TEST_F(FontTest, EveryErrorText)
{
    struct Case {
        const char* text;
        const wchar_t* error;
        bool initialised;
    };
    // Texts are compared exactly, the spelling "Paramater" included. A repeated layer name, which
    // is matched without regard to case, brings a pop-up but does not stop the load, hence true in
    // that row. A null error means that no pop-up may appear.
    const Case cases[] = {
        {"CreateLayer;", L"Invalid Number of Parameters", false},
        {"SetDefaultPointSize abc;", L"Invalid Paramater Type", false},
        {"Define 1x 2;", L"Invalid Paramater Type", false},
        {"CreateLayer L; LayerSetDrawMode L 2;", L"Invalid Paramater Type", false},
        {"CreateLayer L; LayerSetColorMult L (1 1 1);", L"Invalid Paramater Type", false},
        {"CreateLayer L; LayerSetCharWidths L ('ab') (1);", L"Invalid Paramater Type", false},
        {"SetCharMap ('a' 'b') ('c');", L"List Size Mismatch", false},
        {"Frobnicate 1;", L"Unknown Command", false},
        {"LayerSetAscent Nope 1;", L"Undefined Layer", false},
        {"CreateLayer L; CreateLayer l; LayerSetAscent L 2;", L"Layer Already Exists", true},
        {"CreateLayer L; LayerSetImage L 'missing.png';", L"Failed to Load Image", false},
        {"CreateLayer L; LayerSetImageMap L ('a') ((0 0 1 1));", L"Layer image not set", false},
        {"CreateLayer L; LayerSetImage L 'glyphs.png'; LayerSetImageMap L ('a') ((4 4 13 4));",
            L"Image rectangle out of bounds", false},
        {"CreateLayer L; LayerSetKerningPairs L ('ab' 'cd') (3 4);", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The sink is shared by all rounds, so pop-ups of the previous case must go before the
        // next load.
        platform::GetHeadlessMessageBoxSink().Clear();
        const std::string file = Describe(c.text);
        Engine::FontData data;
        data.Load(mApp.get(), file);
        EXPECT_EQ(data.mInitialized, c.initialised);
        const std::vector<std::wstring> texts = PopupTexts();
        if (c.error == nullptr) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_FALSE(texts.empty());
        // 9 is the length of " on Line ". The comparison stops there, leaving out the line number
        // and the command, and looks at the first pop-up only, as an undefined layer brings a
        // second one.
        EXPECT_EQ(texts[0].substr(0, Header(file).size() + wcslen(c.error) + 9), Header(file) + c.error + L" on Line ");
    }
}

TEST_F(FontTest, CommandsFillLayersAndDefines)
{
    // Order matters here: Copy is made after Main has been filled and so takes over its settings,
    // while the draw mode set afterwards belongs to Copy alone.
    const std::string file = Describe(std::string(kMainLayer)
        + "CreateHorzSpanRectList Spans (10 20 0 30) (5 7);\n"
          "LayerSetColorMult Main (1.0 0.5 0.0 1.0);\n"
          "LayerSetColorAdd Main (0 -0.5 2 0.25);\n"
          "LayerSetCharOffsets Main ('B') ((2 -3));\n"
          "LayerSetCharOrders Main ('C') (4);\n"
          "LayerSetBaseOrder Main -2;\n"
          "LayerPointRange Main 8 14;\n"
          "LayerRequireTags Main ('bold');\n"
          "LayerExcludeTags Main ('Small');\n"
          "SetCharMap ('a') ('A');\n"
          "CreateLayerFrom Copy Main;\n"
          "LayerSetDrawMode Copy 1;\n");
    Engine::FontData data;
    data.Load(mApp.get(), file);
    ASSERT_TRUE(data.mInitialized) << (PopupTexts().empty() ? L"" : PopupTexts()[0]);
    // Each width replaces the third number of the start rectangle, and the next rectangle begins
    // where the last one ended: 10 + 5 = 15. The define is found although its name was written
    // with a capital.
    EXPECT_EQ(data.ValueToText(*data.FindDefine(L"spans")), L"((10, 20, 5, 30), (15, 20, 7, 30))");
    const Engine::FontLayer& main = data.mFontLayerList.front();
    const Engine::FontLayer& copy = data.mFontLayerList.back();
    auto rgba = [](const Engine::Color& c) { return std::vector<int>{c.mRed, c.mGreen, c.mBlue, c.mAlpha}; };
    // Factors are multiplied by 255 and cut toward zero: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(rgba(main.mColorMult), (std::vector<int>{255, 127, 0, 255}));
    // Added colours may be negative or exceed 255, and are not clamped: -0.5 gives -127, 2 gives
    // 510 and 0.25 gives 63.
    EXPECT_EQ(rgba(main.mColorAdd), (std::vector<int>{0, -127, 510, 63}));
    EXPECT_EQ(main.FindChar(L'B')->mOffsetX, 2);
    EXPECT_EQ(main.FindChar(L'B')->mKerningOffsets.at(L'A'), 3);
    EXPECT_EQ(main.FindChar(L'C')->mImageRect.mX, 8);
    EXPECT_EQ(main.FindChar(L'C')->mOrder, 4);
    EXPECT_EQ(main.FindChar(L'D')->mWidth, 0); // same page, never set: zero
    // No character near U+0416 was set, so its page does not exist and the result is null; callers
    // must check for that.
    EXPECT_EQ(main.FindChar(L'\u0416'), nullptr);
    EXPECT_EQ(main.mDefaultHeight, 8); // the offset came after the map
    EXPECT_EQ(main.mMinPointSize, 8);
    EXPECT_EQ(main.mMaxPointSize, 14);
    // Tags are stored in capitals, however the description spells them.
    EXPECT_EQ(main.mRequiredTags, std::vector<std::wstring>{L"BOLD"});
    EXPECT_EQ(main.mExcludedTags, std::vector<std::wstring>{L"SMALL"});
    EXPECT_EQ(data.mCharMap[static_cast<int>('a')], 'A');
    // Characters without a mapping map to themselves.
    EXPECT_EQ(data.mCharMap[static_cast<int>('b')], 'b');
    EXPECT_EQ(copy.mDrawMode, 1);
    EXPECT_EQ(main.mDrawMode, -1);
    EXPECT_EQ(copy.FindChar(L'B')->mOffsetX, 2);
    // The copy has character data of its own, so a change to one layer leaves the other alone, but
    // both refer to the same image entry.
    EXPECT_NE(copy.FindChar(L'B'), main.FindChar(L'B'));
    EXPECT_EQ(copy.mImage.GetEntry(), main.mImage.GetEntry());
}

TEST_F(FontTest, LayerImagesAreSharedThroughTheCache)
{
    const char* text = "CreateLayer A; LayerSetImage A 'glyphs.png'; CreateLayer B; LayerSetImage B 'glyphs.png';";
    Engine::FontData first, second;
    first.Load(mApp.get(), Describe(text, "one.txt"));
    second.Load(mApp.get(), Describe(text, "two.txt"));
    ASSERT_TRUE(first.mInitialized) << (PopupTexts().empty() ? L"" : PopupTexts()[0]);
    ASSERT_TRUE(second.mInitialized);
    // Two layers naming the same file give one entry in the map, which both of them use.
    EXPECT_EQ(first.mImageMap.size(), 1u);
    EXPECT_EQ(first.mFontLayerList.front().mImage.GetEntry(), first.mFontLayerList.back().mImage.GetEntry());
    // Each FontData keeps its own map, yet the image behind the entries is the same object, as
    // both were loaded through the same application.
    EXPECT_EQ(first.mFontLayerList.front().mImage.GetImage(), second.mFontLayerList.front().mImage.GetImage());
    EXPECT_NE(&first.mImageMap, &second.mImageMap);
}

} // namespace fonttest
