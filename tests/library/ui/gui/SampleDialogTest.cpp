// A dialog screen of the generated sample data, drawn as the game shows it: its background
// picture comes from the skin's image resource named after the screen's path, sizes the root
// control, and is centred over the shade as a modal screen.
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/ResourceManager.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/BasicScreen.h"
#include "library/ui/gui/ScreenControl.h"
#include "tests/library/ui/gui/AppFixture.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class SampleDialogTest : public uitest::AppTest {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 400;

    void SetUp() override
    {
        AppTest::SetUp();
        tovak::ui::set_screen_size(kWidth, kHeight);
        make_app();
        app->mWidth = kWidth;
        app->mHeight = kHeight;
        widgets = app->mWidgetManager.get();
        picture.Create(kWidth, kHeight);
        saved_image = widgets->mImage;
        widgets->mImage = &picture;
        // The manifest's and the skin's paths begin with "data", beside the program.
        const std::filesystem::path data = BRAKKEN_DATA_FOLDER;
        folder = std::make_unique<platform::test::CurrentFolderScope>(data.parent_path().string());
        tovak::ui::Skin::set_resources_file("data/resources.xml");
        tovak::ui::Skin::set_suffix("_en");
        tovak::ui::Skin::set_skin_file("data/skin_en.xml");
        tovak::ui::Skin::set_language_file("data/en.xml");
        tovak::ui::create_skin(app->resource_manager());
    }
    void TearDown() override
    {
        tovak::ui::destroy_skin();
        tovak::ui::Skin::set_resources_file("properties/resources.xml");
        tovak::ui::Skin::set_suffix("");
        tovak::ui::Skin::set_skin_file("");
        tovak::ui::Skin::set_language_file("");
        folder.reset();
        widgets->mImage = saved_image;
        tovak::ui::set_screen_size(0, 0);
        AppTest::TearDown();
    }

    Engine::WidgetManager* widgets = nullptr;
    Engine::MemoryImage picture;
    Engine::Image* saved_image = nullptr;
    std::unique_ptr<platform::test::CurrentFolderScope> folder;
};

TEST_F(SampleDialogTest, TheNewPlayerDialogShowsItsBackgroundPicture)
{
    tovak::ui::skin()->load_resources("Common");
    ASSERT_NE(tovak::ui::skin()->find_image("menu/new-player/background"), nullptr);
    {
        tovak::ui::BasicScreen dialog(*app->steps, "menu/new-player");
        EXPECT_EQ(dialog.control_dimensions(), tovak::ui::Size(480, 290));
        app->steps->push_modal_screen(&dialog);
        app->steps->calculate();
        EXPECT_EQ(dialog.control().position(), tovak::ui::Point((kWidth - 480) / 2, (kHeight - 290) / 2));
        widgets->DrawScreen();
        EXPECT_TRUE(TestSupport::MatchesGolden("ui/sample-new-player-dialog",
            TestSupport::Picture{picture.GetBits(), picture.mWidth, picture.mHeight, picture.mWidth * 4}));
        app->steps->pop_screen();
        app->steps->calculate();
    }
}

} // namespace
