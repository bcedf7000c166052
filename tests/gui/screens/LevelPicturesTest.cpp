// Pictures that only some levels show are read by those levels alone: the first level (hidden
// objects, no darkness) reads neither the differences frame nor the software darkness, the
// differences level reads its frame and draws it above the two pictures.
#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ui/Skin.h"
#include "tests/gui/screens/SampleLevelFixture.h"
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace gametest {
namespace {

namespace core = tovak::brakken::core;

constexpr const char* kFrame = "data/Gui/backgrounds/frame";
constexpr const char* kSoftwareDarkness = "data//Gui//Images//darkening_software";

class LevelPicturesTest : public SampleLevelTest {
protected:
    void SetUp() override
    {
        SampleLevelTest::SetUp();
        // The skin still serves every picture; the requests are only noted (the level's worker
        // asks too).
        core::set_image_loader([this](const std::string& file, bool dont_cache) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_requested.push_back(file);
            }
            tovak::ui::Skin* skin = tovak::ui::skin();
            return skin ? skin->load_image_file(file, dont_cache) : core::SharedImage();
        });
    }
    void TearDown() override
    {
        core::set_image_loader({});
        SampleLevelTest::TearDown();
    }
    long requests_of(const std::string& file)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return std::count(m_requested.begin(), m_requested.end(), file);
    }

    std::mutex m_lock;
    std::vector<std::string> m_requested;
};

TEST_F(LevelPicturesTest, TheFirstLevelReadsNeitherTheDifferencesFrameNorTheSoftwareDarkness)
{
    open_level("chapter1/level1", 0);
    step(2);
    EXPECT_EQ(requests_of(kFrame), 0);
    EXPECT_EQ(requests_of(kSoftwareDarkness), 0);
}

TEST_F(LevelPicturesTest, TheDifferencesLevelReadsItsFrameOnceAndDrawsIt)
{
    open_level("chapter1/level5", 4);
    step(3);
    EXPECT_EQ(requests_of(kFrame), 1);
    tovak::ui::Skin* skin = tovak::ui::skin();
    ASSERT_NE(skin, nullptr);
    const core::SharedImage frame = skin->load_image_file(kFrame, true);
    auto* pixels = dynamic_cast<Engine::MemoryImage*>(frame.get());
    ASSERT_NE(pixels, nullptr);
    // An opaque pixel of the frame shows on the screen as it is (below the pointer's corner).
    const TestSupport::Picture screen = picture();
    bool compared = false;
    for (int y = 100; y < pixels->GetHeight() && !compared; y += 7)
        for (int x = 0; x < pixels->GetWidth() && !compared; ++x)
            if ((pixels->PixelAt(x, y) >> 24) == 0xFF) {
                const uint32_t shown
                    = screen.pixels[static_cast<size_t>(y) * static_cast<size_t>(screen.pitch / 4) + x];
                EXPECT_EQ(shown & 0xFFFFFFu, pixels->PixelAt(x, y) & 0xFFFFFFu) << x << ", " << y;
                compared = true;
            }
    EXPECT_TRUE(compared) << "the frame has no opaque pixel";
}

} // namespace
} // namespace gametest
