#pragma once
// The sample campaign on a game field of its own, as the field benchmarks draw it: the display
// layer's 800 x 600 screen (drawn on through the 2-D path or the 3-D device), the sample's skins
// and session, and a level started as after the loading screen.
#include "Core/CursorManager.h"
#include "Core/ImageLoader.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "Core/Profiles.h"
#include "SamplePictures.h"
#include "engine/app/AppBase.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/FieldHost.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/LevelInfo.h"
#include "gui/field/Tutor.h"
#include "gui/render/ObjRenderer.h"
#include "library/ui/Config.h"
#include "library/ui/Skin.h"
#include "library/ui/UiPropertyManager.h"
#include "library/ui/gui/ScreenSystem.h"
#include "logic/Game.h"
#include "logic/StaticObj.h"
#include "platform/DirectDrawEnvironment.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace benchfield {

using namespace tovak::brakken;

constexpr int kWidth = 800, kHeight = 600;
const std::string kData = BRAKKEN_DATA_FOLDER;

// What the field asks of the game's screens, kept to a frame: the level has no level id, so it
// starts at once and opens no screen; the pointer is away from the field unless moved.
class Host : public gui::FieldHost {
public:
    explicit Host(core::Session& session) : m_session(session) { }

    core::Session& session() override { return m_session; }
    tovak::ui::ScreenSystem& screens() override { return m_screens; }
    CursorManager& cursor_manager() override { return m_cursors; }
    tovak::math::Point2<int> mouse_position() override { return pointer; }
    uint64_t update_interval() const override { return 10; }
    void push_level_loading(const Renderers&, const Callback& on_complete) override { on_complete(); }
    void push_level_complete(const Callback&) override { }
    void push_lose_life() override { }
    bool push_mini_game(
        const std::string&, const std::string&, const Callback&, const Callback&, const Callback&) override
    {
        return false;
    }
    void stop_music() override { }
    std::unique_ptr<Tutor> make_tutor(gui::GameDesktop&) override { return nullptr; }
    std::unique_ptr<gui::EditorInterface> make_editor(gui::GameDesktop&) override { return nullptr; }

    tovak::math::Point2<int> pointer{-100, -100};

private:
    core::Session& m_session;
    tovak::ui::ScreenSystem m_screens{nullptr, nullptr};
    CursorManager m_cursors;
};

// The sample's skins, session and a level on a field of its own, as after the loading screen:
// the first level opened by name unless said otherwise; `before_start` may prepare the session.
struct SampleField {
    // An application that is never started: what the skin's fonts and pictures load through.
    Engine::AppBase app;
    tovak::ui::UiPropertyManager language, common;
    Engine::ResourceManager resources{&app};
    std::map<std::string, core::SharedImage> pictures;
    core::Profiles profiles;
    std::unique_ptr<core::SingleSession> session;
    std::unique_ptr<Host> host;
    tovak::ui::Control root;
    std::unique_ptr<gui::GameDesktop> desktop;

    // With `three_d` the field draws as the game does with 3-D drawing on: through the display's
    // 3-D device, with the textures and effects of that path.
    explicit SampleField(const boost::shared_ptr<gui::LevelInfo>& level
        = boost::make_shared<gui::LevelInfo>("data/logic/levels/chapter1/level1"),
        const std::function<void(core::SingleSession&)>& before_start = {}, bool three_d = false)
    {
        // The display layer's 800 x 600 screen, the application's own; the display environment is
        // set up once, so that the fields of several cases live side by side.
        static const bool environment_ready = [] {
            platform::dd::ResetDisplayEnvironment();
            Engine::DisplaySeam::ResetStandIn();
            Engine::DisplaySettings& settings = Engine::DisplaySeam::GetStandInSettings();
            settings.mWidth = kWidth;
            settings.mHeight = kHeight;
            return true;
        }();
        (void)environment_ready;
        // The display takes its size from the application.
        app.mWidth = kWidth;
        app.mHeight = kHeight;
        app.mDDInterface = std::make_unique<Engine::DDInterface>(&app);
        app.mDDInterface->mIs3D = three_d;
        if (app.mDDInterface->Init(nullptr, true) != 0 || app.mDDInterface->mIs3D != three_d) {
            std::fprintf(stderr, "display set-up failed: %s\n", app.mDDInterface->mErrorString.c_str());
            std::exit(1);
        }
        std::filesystem::current_path(std::filesystem::path(kData).parent_path());
        tovak::ui::set_language_property_manager(&language);
        tovak::ui::set_common_property_manager(&common);
        tovak::ui::Skin::set_resources_file("data/resources.xml");
        tovak::ui::Skin::set_suffix("en");
        tovak::ui::Skin::set_skin_file("data/skin_en.xml");
        tovak::ui::Skin::set_language_file("data/en.xml");
        tovak::ui::Skin::set_common_skin_file("data/common_skin.xml");
        tovak::ui::create_skin(&resources);
        tovak::ui::create_common_skin(&resources);
        // The panel's fonts and pictures, as the game's loading screen leaves them.
        tovak::ui::skin()->load_resources("Init");
        tovak::ui::skin()->load_resources("Common");
        tovak::ui::app_config().refresh_values();
        tovak::ui::user_config().set_value<bool>("screen/@acceleration_3d", three_d);
        core::set_image_loader([this](const std::string& name, bool) {
            auto found = pictures.find(name);
            if (found == pictures.end())
                found = pictures.emplace(name, LoadSamplePicture(kData, name)).first;
            return found->second;
        });
        session = std::make_unique<core::SingleSession>(profiles);
        session->objs_data_reader().reload(false);
        host = std::make_unique<Host>(*session);
        if (before_start)
            before_start(*session);
        Engine::SeedRuntimeRand(1);
        desktop = std::make_unique<gui::GameDesktop>(root, *host, level);
        // As the game screen sizes it: the whole screen.
        desktop->set_dimensions({kWidth, kHeight});
        desktop->prepare_game();
        if (desktop->renderers().size() < 50) {
            std::fprintf(
                stderr, "the sample level did not start from %s: build the target sample_data first\n", kData.c_str());
            std::exit(1);
        }
    }

    // One frame of the field as the widget manager and the redraw have it drawn: the screen locked
    // for the drawing, and on the 3-D path the scene ended, so that its triangles are drawn.
    void draw_frame()
    {
        Engine::DDImage* screen = app.mDDInterface->GetScreenImage();
        screen->LockSurface();
        {
            Engine::Graphics g(screen);
            desktop->on_draw(g);
        }
        screen->UnlockSurface();
        if (app.mDDInterface->mIs3D)
            app.mDDInterface->mD3DInterface->EndScene();
    }
};

// Copies of the field's objects spread over the level until it has about `renderers`
// renderers: every shown static object whose picture is smaller than a quarter of the screen (so
// the backdrops stay single) in turn, each copy moved by up to 300 x 200 pixels on its own
// plane, its draw level kept. The pictures are built and drawn once.
inline void copy_objects(SampleField& field, size_t renderers)
{
    field.draw_frame();
    gui::GameDesktop& desktop = *field.desktop;
    std::vector<boost::shared_ptr<logic::StaticObj>> originals;
    for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers()) {
        const auto object = boost::dynamic_pointer_cast<gui::ObjRenderer>(renderer);
        const boost::shared_ptr<Engine::MemoryImage> picture = object ? object->drawer().image() : nullptr;
        if (!picture || picture->GetWidth() * picture->GetHeight() >= kWidth * kHeight / 4)
            continue;
        auto original = boost::dynamic_pointer_cast<logic::StaticObj>(object->obj().lock());
        if (original && original->m_presentation->m_shown && original->m_carrier.expired())
            originals.push_back(original);
    }
    if (originals.empty()) {
        std::fprintf(stderr, "the sample level has no objects to copy\n");
        std::exit(1);
    }
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int>((seed >> 8) % static_cast<uint32_t>(2 * range + 1)) - range);
    };
    logic::Game& game = desktop.game();
    for (size_t i = 0; desktop.renderers().size() < renderers; ++i) {
        auto copy = boost::make_shared<logic::StaticObj>(*originals[i % originals.size()]);
        copy->m_game = nullptr;
        copy->m_shape.reset();
        tovak::math::Point2<float>& point = copy->m_presentation.edit().m_point;
        point.x = std::clamp(point.x + next(300), 0.0f, static_cast<float>(kWidth));
        point.y = std::clamp(point.y + next(200), 0.0f, static_cast<float>(kHeight));
        game.add_obj(copy);
    }
    field.draw_frame();
}

// A memcpy replay of the rectangles a frame drew, copied from a picture-sized buffer into a
// screen-sized one, clipped to the screen.
class FrameReplay {
public:
    void add(int x, int y, int w, int h)
    {
        m_copies.push_back({x, y, w, h});
        m_widest = std::max(m_widest, w);
        m_tallest = std::max(m_tallest, h);
    }
    // Each object's picture and its shadow where the field draws them.
    void add_objects(const gui::GameDesktop& desktop)
    {
        for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers()) {
            const auto object = boost::dynamic_pointer_cast<gui::ObjRenderer>(renderer);
            if (!object || !object->drawer().image())
                continue;
            const boost::shared_ptr<Engine::MemoryImage> picture = object->drawer().image();
            const tovak::math::Point2<int> at = tovak::math::to_point(object->drawer().position());
            add(at.x, at.y, picture->GetWidth(), picture->GetHeight());
            if (const auto shadow = object->drawer().shadow_image())
                add(at.x, at.y + picture->GetHeight() - shadow->GetHeight(), shadow->GetWidth(), shadow->GetHeight());
        }
    }
    void run()
    {
        if (m_from.empty()) {
            m_widest = std::max(m_widest, kWidth);
            m_tallest = std::max(m_tallest, kHeight);
            m_from.assign(static_cast<size_t>(m_widest) * static_cast<size_t>(m_tallest), 0x80402010u);
            m_to.resize(static_cast<size_t>(kWidth) * kHeight);
        }
        for (const Copy& c : m_copies) {
            const int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
            const int x1 = std::min(c.x + c.w, kWidth), y1 = std::min(c.y + c.h, kHeight);
            for (int y = y0; y < y1; ++y)
                std::memcpy(&m_to[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x0)],
                    &m_from[static_cast<size_t>(y - y0) * static_cast<size_t>(m_widest)],
                    static_cast<size_t>(std::max(x1 - x0, 0)) * 4);
        }
        benchmark::DoNotOptimize(m_to.data());
    }
    size_t count() const { return m_copies.size(); }

private:
    struct Copy {
        int x, y, w, h;
    };
    std::vector<Copy> m_copies;
    int m_widest = 0, m_tallest = 0;
    std::vector<uint32_t> m_from, m_to;
};

} // namespace benchfield
