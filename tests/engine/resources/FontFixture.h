#pragma once
// A running headless application and a scratch folder holding a glyph image and descriptions.
#include "engine/resources/ImageLib.h"
#include "tests/engine/app/AppBaseFixture.h"
#include "tests/platform/ScratchFolder.h"

#include <string>
#include <vector>

namespace fonttest {

class FontTest : public apptest::AppBaseTest {
protected:
    void SetUp() override
    {
        AppBaseTest::SetUp();
        MakeRunningApp();
        // 16 x 8: 'A' red (0..3), 'B' green (4..7), 'C' blue (8..15).
        ImageLib::Image glyphs(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                glyphs.mBits[y * 16 + x] = x < 4 ? 0xFFFF0000u : x < 8 ? 0xFF00FF00u : 0xFF0000FFu;
        ASSERT_TRUE(ImageLib::WritePNGImage(mFolder / "glyphs.png", &glyphs));
        platform::GetHeadlessMessageBoxSink().Clear();
    }

    // Writes the description and gives its path.
    std::string Describe(const std::string& text, const std::string& name = "font.txt")
    {
        mFolder.Put(name, text);
        return mFolder / name;
    }

    std::vector<std::wstring> PopupTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : Boxes())
            texts.push_back(box.text);
        return texts;
    }

    platform::test::ScratchFolder mFolder;
};

// The one-layer font most tests start from: cells 'A' 'B' 'C' of widths 5, 6, 9, ascent 7,
// spacing 1, kerning AB -2 and BA 3.
inline const char* kMainLayer = "SetDefaultPointSize 10;\n"
                                "CreateLayer Main;\n"
                                "LayerSetImage Main 'glyphs.png';\n"
                                "Define Cells ('A' 'B' 'C');\n"
                                "CreateHorzSpanRectList Rects (0 0 0 8) (4 4 8);\n"
                                "LayerSetImageMap Main Cells Rects;\n"
                                "LayerSetCharWidths Main Cells (5 6 9);\n"
                                "LayerSetAscent Main 7;\n"
                                "LayerSetSpacing Main 1;\n"
                                "LayerSetKerningPairs Main ('AB' 'BA') (-2 3);\n";

} // namespace fonttest
