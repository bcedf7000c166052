// The generated sample catalogue drawn as the game draws it: every presentation and shadow builds
// and draws without an error line, and a screen of sample objects turned, scaled, recoloured,
// mirrored, warped, shadowed and outlined matches its golden picture.
#include "RenderFixture.h"
#include "engine/app/ImageFileSeam.h"
#include "gui/render/ObjDrawer.h"
#include "tests/support/GoldenImage.h"

#include <filesystem>

namespace rendertest {
namespace {

using logic::ObjDrawingParams;

// Pictures read from the generated data folder by the game's image reader.
core::SharedImage read_picture(const std::string& file)
{
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    Engine::LoadedImagePixels pixels;
    if (!Engine::LoadImageFile(path, true, pixels))
        return {};
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->SetBits(pixels.Pixels(), pixels.mWidth, pixels.mHeight);
    return image;
}

class SampleObjectsTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(BRAKKEN_DATA_FOLDER).parent_path());
        core::set_image_loader([](const std::string& file, bool) { return read_picture(file); });
        m_creator->reader().reload(false);
        // The chest's looks are the first level's own, registered when a level names them.
        for (const char* look : {"chest_closed", "chest_open"})
            presentation(look, nullptr, {88.0f, 130.0f});
        field();
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        RenderTest::TearDown();
    }

    // The presentation's parameters fitted to its picture, anchored at its junction point.
    ObjDrawingParams fitted_to(const std::string& name)
    {
        const core::SharedImage image = m_field->image_cache().get_object_image(name);
        const auto data = m_game->objs_data().presentation(name);
        ObjDrawingParams params;
        params.m_size = {static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())};
        params.m_anchor
            = {data->m_junction_point.x / params.m_size.width, data->m_junction_point.y / params.m_size.height};
        params.m_corners = logic::default_corners(params.m_size, params.m_anchor);
        return params;
    }

    std::filesystem::path m_previous;
};

TEST_F(SampleObjectsTest, EveryPresentationAndShadowDrawsWithoutAnErrorLine)
{
    const logic::ObjsDataManager::Data& catalogue = m_game->objs_data().data();
    ASSERT_EQ(catalogue.presentations.size(), 117u);
    float x = 70.0f;
    for (const auto& [name, data] : catalogue.presentations) {
        gui::ObjDrawer drawer(m_field.get());
        drawer.draw(m_g, name, {x, 300.0f}, fitted_to(name), true);
        EXPECT_TRUE(drawer.is_ready()) << name;
        EXPECT_EQ(drawer.image(), drawer.current()->m_image) << name << " is drawn as it is";
        x += 50.0f;
    }
    for (const auto& [name, data] : catalogue.shadows) {
        gui::ObjDrawer drawer(m_field.get());
        drawer.draw_shadow(m_g, name, {100.0f, 500.0f}, ObjDrawingParams());
        EXPECT_TRUE(drawer.shadow_image()) << name;
    }
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(SampleObjectsTest, TurnedScaledRecolouredMirroredWarpedShadowedAndOutlined)
{
    coretest::Settings settings;
    settings.set<std::string>("game/@contour_color", "255; 210; 110");
    // The menu's painted scene with its title over it, as the main menu shows them.
    for (const char* name : {"data/gui/backgrounds/menu-scene", "data/gui/backgrounds/menu-title"}) {
        const core::SharedImage background = read_picture(name);
        ASSERT_TRUE(background) << name;
        m_g.DrawImage(background.get(), 0, 0);
    }

    // A teacup turned by 0.3 at half its size.
    ObjDrawingParams turned = fitted_to("teacup");
    ASSERT_TRUE(turned.set_scale(0.5f));
    ASSERT_TRUE(turned.set_angle(0.3f));
    // A teacup at hue 0.33, mirrored left to right: its handle on the left.
    ObjDrawingParams tinted = fitted_to("teacup");
    tinted.m_hue = 0.33f;
    tinted.m_mirror_h = true;
    // The chest on a trapezoid leaning back.
    ObjDrawingParams leaning = fitted_to("chest_closed");
    leaning.m_corners[0] = {leaning.m_corners[0].x + 30.0f, leaning.m_corners[0].y + 20.0f};
    leaning.m_corners[1] = {leaning.m_corners[1].x - 30.0f, leaning.m_corners[1].y + 20.0f};
    // The clock with a shadow, outlined as the first pick of a pair.
    ObjDrawingParams shadow_params;
    shadow_params.m_scale = 1.5f;

    gui::ObjDrawer cup(m_field.get()), green_cup(m_field.get()), chest(m_field.get()), clock(m_field.get());
    cup.draw(m_g, "teacup", {130.0f, 470.0f}, turned, false);
    green_cup.draw(m_g, "teacup", {280.0f, 520.0f}, tinted, false);
    chest.draw(m_g, "chest_closed", {480.0f, 520.0f}, leaning, false);
    // Where the clock's renderer puts its shadow: the clock's point less the shadow's junction.
    clock.draw_shadow(m_g, "round_shadow", {632.0f, 508.0f}, shadow_params);
    clock.draw(m_g, "clock_closed", {680.0f, 520.0f}, fitted_to("clock_closed"), true);
    EXPECT_EQ(m_log.text(), "");
    EXPECT_TRUE(TestSupport::MatchesGolden(
        "gui/render/sample-objects", TestSupport::Picture{m_screen.GetBits(), 800, 600, 800 * 4}));
}

} // namespace
} // namespace rendertest
