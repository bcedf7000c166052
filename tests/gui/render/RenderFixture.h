#pragma once
// A headless running game with a field of our own around it: the renderers' services over the
// game, an image cache served from memory pictures (counting loads), an 800 x 600 screen picture
// to draw on, and the error lines written meanwhile.
#include "../../Core/CatalogueFixture.h"
#include "../../Core/LogCapture.h"
#include "Core/ImageCache.h"
#include "Core/ObjsSettings.h"
#include "GameFixture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/BasicRenderer.h"
#include "gui/render/FieldServices.h"
#include "library/ui/Config.h"
#include "logic/DynamicObjData.h"
#include "logic/GameAction.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

using namespace tovak::brakken;
using Point = tovak::math::Point2<float>;

class TestField : public gui::FieldServices {
public:
    TestField(logic::Game& game, core::ObjsDataReader& reader) : m_game(game) { m_cache.set_objects(&reader); }

    logic::Game& game() override { return m_game; }
    core::ImageCache& image_cache() override { return m_cache; }
    float game_time() const override { return m_time; }
    void add_renderer(const boost::shared_ptr<gui::BasicRenderer>& renderer) override
    {
        m_renderers.push_back(renderer);
    }
    boost::shared_ptr<gui::BasicRenderer> find_renderer(const gui::BasicRenderer* renderer) const override
    {
        for (const auto& held : m_renderers) {
            if (held.get() == renderer)
                return held;
        }
        return {};
    }
    void show_tip(const std::vector<logic::MaterialObj*>& objs) override { m_tips.push_back(objs); }
    bool acceleration_3d() const override { return m_acceleration_3d; }
    void set_take_effect_idle(bool idle) override { m_take_effects += idle ? -1 : 1; }
    void set_ghost_free(bool free) override { m_live_ghosts += free ? -1 : 1; }
    void note_ghost_kick() override { ++m_ghost_kicks; }
    tovak::math::Box2 visible_field_rect() const override { return m_visible_rect; }
    void dispatch_game_action(const logic::GameAction& action) override
    {
        m_listeners.notify(action);
        m_actions.push_back(action.kind);
    }
    core::GameActionListeners* game_action_listeners() override { return &m_listeners; }
    void add_play_time(float seconds) override { m_play_time += seconds; }
    tovak::math::Point2<int> mouse_position_int() const override { return m_mouse; }
    tovak::math::Box2 tip_button_rect() const override { return m_tip_button; }
    float frame_step() const override { return 0.01f; }
    void play_sound(const std::string& path) override { m_sounds.push_back(path); }

    logic::Game& m_game;
    core::ImageCache m_cache;
    // Before the renderers, which unsubscribe from it as they go.
    core::GameActionListeners m_listeners;
    float m_time = 0.0f;
    bool m_acceleration_3d = false;
    std::vector<boost::shared_ptr<gui::BasicRenderer>> m_renderers;
    std::vector<std::vector<logic::MaterialObj*>> m_tips;
    int m_take_effects = 0; // running take effects
    int m_live_ghosts = 0;
    int m_ghost_kicks = 0;
    tovak::math::Box2 m_visible_rect{0, 0, 800, 600};
    std::vector<int32_t> m_actions; // kinds dispatched, in order
    float m_play_time = 0.0f;
    std::vector<std::string> m_sounds; // played, in order
    tovak::math::Point2<int> m_mouse;
    tovak::math::Box2 m_tip_button{700, 500, 760, 560};
};

// A picture of width x height pixels, each given by the function of (x, y).
template <class Pixel>
boost::shared_ptr<Engine::MemoryImage> painted(int width, int height, Pixel pixel)
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = pixel(x, y);
    }
    image->OnBitsChanged();
    return image;
}

// The display's 800 x 600 screen, cleared.
struct ScreenPicture : Engine::MemoryImage {
    ScreenPicture()
    {
        Create(800, 600);
        ClearBits();
    }
};

class RenderTest : public gametest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        tovak::ui::app_config().refresh_values();
    }
    void TearDown() override
    {
        m_field.reset();
        GameTest::TearDown();
    }

    // The game on an empty one-window level and the field around it.
    TestField& field(const std::string& play_params = leveltest::by_title(""))
    {
        empty_level(play_params);
        m_field = std::make_unique<TestField>(*m_game, m_creator->reader());
        return *m_field;
    }

    // The file the objects reader asks for a presentation's (or a shadow's) picture.
    static std::string picture_file(const std::string& name)
    {
        return core::settings::objects_images_folder.value() + "/" + name;
    }
    // Catalogues a static object `name` (its presentation "name.png") and serves its picture.
    void object(const std::string& name, const boost::shared_ptr<Engine::MemoryImage>& image,
        const Point& junction = {0.0f, 0.0f})
    {
        catalogue(name, "objects/" + name);
        presentation(name + ".png", image, junction);
    }
    // A catalogued presentation whose picture is served (none when the image is empty).
    boost::shared_ptr<logic::PresentationData> presentation(const std::string& name,
        const boost::shared_ptr<Engine::MemoryImage>& image, const Point& junction = {0.0f, 0.0f})
    {
        logic::ObjsDataManager objects = m_creator->catalogue();
        boost::shared_ptr<logic::PresentationData>& data = objects.data().presentations[name];
        if (!data)
            data = boost::make_shared<logic::PresentationData>();
        data->m_file_name = name;
        data->m_junction_point = {junction.x, junction.y};
        if (image)
            m_pictures.pictures[picture_file(name)] = image;
        return data;
    }
    void shadow(const std::string& name, const boost::shared_ptr<Engine::MemoryImage>& image, const Point& junction)
    {
        auto data = boost::make_shared<logic::ShadowData>();
        data->m_file_name = name;
        data->m_junction_point = {junction.x, junction.y};
        m_creator->catalogue().data().shadows[name] = data;
        m_pictures.pictures[picture_file("shadows/" + name)] = image;
    }
    // A dynamic catalogue entry whose states show those presentations.
    void dynamic_entry(const std::string& name, const std::vector<std::string>& presentations)
    {
        auto entry = boost::make_shared<logic::DynamicObjData>();
        entry->m_name = name;
        entry->m_presentations = presentations;
        m_creator->catalogue().data().objects[name] = entry;
    }
    // Parameters of a w x h picture drawn unchanged, its top-left corner at the presentation's
    // point.
    static logic::ObjDrawingParams fitted(float w, float h)
    {
        logic::ObjDrawingParams params;
        params.m_size = {w, h};
        params.m_anchor = {0.0f, 0.0f};
        params.m_corners = logic::default_corners(params.m_size, params.m_anchor);
        return params;
    }
    // A shown presentation on plane 0 of window 0 at that point, drawn with the parameters.
    static logic::Presentation placed(float x, float y, const logic::ObjDrawingParams& params, int32_t level = 100)
    {
        logic::Presentation presentation(0, 0, {x, y}, level, true);
        presentation.m_params = params;
        return presentation;
    }

    uint32_t screen(int x, int y) { return m_screen.GetBits()[y * 800 + x]; }
    // Something fully opaque was drawn there.
    bool covered(int x, int y) { return screen(x, y) >> 24 == 255; }

    coretest::MemoryPictures m_pictures;
    coretest::LogCapture m_log;
    std::unique_ptr<TestField> m_field;
    ScreenPicture m_screen;
    Engine::Graphics m_g{&m_screen};
};

} // namespace rendertest
