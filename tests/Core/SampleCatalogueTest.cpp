/*
 * Loads the sample data's object catalogue, its pictures and the cursors through a real resource
 * manager and skin, and expects an empty log at the end. The fixture first points process-wide
 * state (current folder, property managers, the skin's file names) at the sample data, and the
 * test body works through that. Teardown gives the old folder back and sets the rest to fixed
 * values, so that later tests in the same process do not inherit it.
 */
#include "Core/CursorManager.h"
#include "Core/ObjsDataReader.h"
#include "LogCapture.h"
#include "engine/resources/ResourceManager.h"
#include "library/ui/Config.h"
#include "library/ui/Skin.h"
#include "library/ui/UiPropertyManager.h"
#include "tests/engine/app/AppBaseFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace tovak::brakken;

namespace {

// The game's road to its pictures: a running application and the sample skin, in the generated
// data folder's parent as the current folder, every setting at its first value.
class SampleCatalogueTest : public apptest::AppBaseTest {
protected:
    void SetUp() override
    {
        AppBaseTest::SetUp();
        tovak::ui::app_config().refresh_values();
        // Has to be read before the folder changes below, as teardown returns to it.
        m_previous = std::filesystem::current_path();
        tovak::ui::set_language_property_manager(&m_language);
        tovak::ui::set_common_property_manager(&m_common);
        MakeRunningApp();
        // The "data/..." names below are relative, so they resolve only from here. The macro must
        // carry no trailing slash: parent_path() of build/data is build, but of build/data/ it is
        // build/data.
        std::filesystem::current_path(std::filesystem::path(BRAKKEN_DATA_FOLDER).parent_path());
        tovak::ui::Skin::set_resources_file("data/resources.xml");
        tovak::ui::Skin::set_skin_file("data/skin_en.xml");
        tovak::ui::Skin::set_language_file("data/en.xml");
        m_resources = std::make_unique<Engine::ResourceManager>(mApp.get());
        tovak::ui::create_skin(m_resources.get());
    }
    // Takes things down in reverse: the skin before the resource manager it was created with, and
    // that before the application, which the base teardown destroys.
    void TearDown() override
    {
        tovak::ui::destroy_skin();
        m_resources.reset();
        tovak::ui::set_language_property_manager(nullptr);
        tovak::ui::set_common_property_manager(nullptr);
        tovak::ui::Skin::set_resources_file("properties/resources.xml");
        tovak::ui::Skin::set_skin_file("");
        tovak::ui::Skin::set_language_file("");
        std::filesystem::current_path(m_previous);
        AppBaseTest::TearDown();
    }

    std::filesystem::path m_previous;
    // Both managers are registered by address, so they must outlive the skin and be unregistered
    // before the fixture dies.
    tovak::ui::UiPropertyManager m_language;
    tovak::ui::UiPropertyManager m_common;
    std::unique_ptr<Engine::ResourceManager> m_resources;
};

TEST_F(SampleCatalogueTest, TheCatalogueAndTheCursorsLoadWithoutAnError)
{
    coretest::LogCapture log;
    core::ObjsDataReader reader;
    reader.reload(true);
    // The first level's twelve, six rooms, the clutter's table (tools/datagen/Clutter.h), the clock
    // and the oil lamp.
    EXPECT_EQ(reader.objects().data().objects.size(), 111u);
    EXPECT_TRUE(reader.objects().presentation("candlestick")->m_light_source);
    EXPECT_EQ(reader.objects().presentation("wall_candle")->m_light_source->m_lighting_image, "lights/candle_glow");
    for (const auto& [name, object] : reader.objects().data().objects) {
        for (const std::string& presentation : object->presentation_names())
            EXPECT_TRUE(reader.get_object_image(presentation, true)) << name << ": " << presentation;
    }
    for (const auto& [name, shadow] : reader.objects().data().shadows)
        EXPECT_TRUE(reader.get_shadow_image(name, true)) << name;
    EXPECT_TRUE(reader.representation_image("teacup", logic::PresentationData::contour, false));

    CursorManager cursors;
    cursors.set_custom_cursors(true);
    for (int kind = 0; kind <= 12; ++kind) {
        cursors.set_cursor(kind);
        // ASSERT, not EXPECT, because the next line dereferences the cursor.
        ASSERT_TRUE(cursors.current_cursor()) << kind;
        EXPECT_TRUE(cursors.current_cursor()->image) << CursorManager::cursor_name(kind);
    }
    // The hot spots are the skin's.
    cursors.set_cursor(11);
    const tovak::math::Point2<int> hand = tovak::ui::skin()->offset("menu/cursors/hand");
    EXPECT_EQ(cursors.current_hot_spot(), hand);
    // Without this, the comparison above would also pass if both sides were (0, 0).
    EXPECT_NE(hand, (tovak::math::Point2<int>(0, 0)));
    EXPECT_EQ(log.text(), "");
}

} // namespace
