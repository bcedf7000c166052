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
#include <utility>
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

    // Whether the field draws through the 3-D device.
    const bool three_d;

    // With `three_d` the field draws as the game does with 3-D drawing on: through the display's
    // 3-D device, with the textures and effects of that path.
    explicit SampleField(const boost::shared_ptr<gui::LevelInfo>& level
        = boost::make_shared<gui::LevelInfo>("data/logic/levels/chapter1/level1"),
        const std::function<void(core::SingleSession&)>& before_start = {}, bool three_d = false)
        : three_d(three_d)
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
        use_path();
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
        use_path();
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

    // Scrolls the level so that the first plane's left edge lies `offset` pixels left of the
    // screen's, as far as the plane reaches.
    void scroll_to(float offset)
    {
        use_path();
        logic::Game& game = desktop->game();
        game.scroll_planes(offset + game.planes().front()->m_position.x);
    }

    // The path is a setting of the whole process, which the field reads while it draws: each
    // field sets its own before it is used, so that fields of both paths live side by side.
    void use_path() const { tovak::ui::user_config().set_value<bool>("screen/@acceleration_3d", three_d); }
};

// The shown static objects of the field, free of any carrier, whose pictures are smaller than a
// quarter of the screen (`small`) or not (the backdrops), as a frame drawn last shows them.
inline std::vector<boost::shared_ptr<logic::StaticObj>> shown_objects(const SampleField& field, bool small)
{
    std::vector<boost::shared_ptr<logic::StaticObj>> found;
    for (const boost::shared_ptr<gui::BasicRenderer>& renderer : field.desktop->renderers()) {
        const auto object = boost::dynamic_pointer_cast<gui::ObjRenderer>(renderer);
        const boost::shared_ptr<Engine::MemoryImage> picture = object ? object->drawer().image() : nullptr;
        if (!picture || (picture->GetWidth() * picture->GetHeight() < kWidth * kHeight / 4) != small)
            continue;
        auto original = boost::dynamic_pointer_cast<logic::StaticObj>(object->obj().lock());
        if (original && original->m_presentation->m_shown && original->m_carrier.expired())
            found.push_back(original);
    }
    if (found.empty()) {
        std::fprintf(stderr, "the sample level has no objects to copy\n");
        std::exit(1);
    }
    return found;
}

// A copy of a static object of the field, for the field to take as its own.
inline boost::shared_ptr<logic::StaticObj> copy_of(const logic::StaticObj& original)
{
    auto copy = boost::make_shared<logic::StaticObj>(original);
    copy->m_game = nullptr;
    copy->m_shape.reset();
    return copy;
}

// Whole numbers from -range to range, the same ones every run.
class Jitter {
public:
    float operator()(int range)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int>((m_seed >> 8) % static_cast<uint32_t>(2 * range + 1)) - range);
    }

private:
    uint32_t m_seed = 12345;
};

// Copies of the field's objects spread over the level until it has about `renderers`
// renderers: every shown static object whose picture is smaller than a quarter of the screen (so
// the backdrops stay single) in turn, each copy moved by up to 300 x 200 pixels on its own
// plane, its draw level kept. The pictures are built and drawn once.
inline void copy_objects(SampleField& field, size_t renderers)
{
    field.draw_frame();
    gui::GameDesktop& desktop = *field.desktop;
    const std::vector<boost::shared_ptr<logic::StaticObj>> originals = shown_objects(field, true);
    Jitter next;
    logic::Game& game = desktop.game();
    for (size_t i = 0; desktop.renderers().size() < renderers; ++i) {
        auto copy = copy_of(*originals[i % originals.size()]);
        tovak::math::Point2<float>& point = copy->m_presentation.edit().m_point;
        point.x = std::clamp(point.x + next(300), 0.0f, static_cast<float>(kWidth));
        point.y = std::clamp(point.y + next(200), 0.0f, static_cast<float>(kHeight));
        game.add_obj(copy);
    }
    field.draw_frame();
}

// The level's first plane widened to `width` pixels, so that the level scrolls, and filled as its
// first screen is: the backdrops of that plane laid again a screen's width apart along it, and
// copies of the smaller objects of that plane spread over its whole width by whole pixels until
// there are about `per_screen` objects a screen's width, each copy kept within 200 pixels up or
// down of its original, its draw level kept. The pictures are built and drawn once.
inline void widen_first_plane(SampleField& field, int width, size_t per_screen)
{
    field.draw_frame();
    gui::GameDesktop& desktop = *field.desktop;
    logic::Game& game = desktop.game();
    game.planes().front()->m_dimensions.x = static_cast<float>(width);
    const auto on_first_plane
        = [](const boost::shared_ptr<logic::StaticObj>& object) { return object->m_presentation->m_plane == 0; };
    for (const boost::shared_ptr<logic::StaticObj>& backdrop : shown_objects(field, false)) {
        if (!on_first_plane(backdrop))
            continue;
        for (int x = kWidth; x < width; x += kWidth) {
            auto copy = copy_of(*backdrop);
            copy->m_presentation.edit().m_point.x += static_cast<float>(x);
            game.add_obj(copy);
        }
    }
    std::vector<boost::shared_ptr<logic::StaticObj>> originals = shown_objects(field, true);
    std::erase_if(originals, [&](const auto& object) { return !on_first_plane(object); });
    if (originals.empty()) {
        std::fprintf(stderr, "the sample level has no objects on its first plane\n");
        std::exit(1);
    }
    Jitter next;
    const size_t objects = per_screen * static_cast<size_t>(width) / kWidth;
    for (size_t i = originals.size(); i < objects; ++i) {
        auto copy = copy_of(*originals[i % originals.size()]);
        tovak::math::Point2<float>& point = copy->m_presentation.edit().m_point;
        // Moved by whole pixels, as a level's places are given.
        const auto along = static_cast<float>(static_cast<size_t>(width - kWidth) * i / objects);
        point.x = std::clamp(point.x + along + next(300), 0.0f, static_cast<float>(width));
        point.y = std::clamp(point.y + next(200), 0.0f, static_cast<float>(kHeight));
        game.add_obj(copy);
    }
    field.draw_frame();
}

// The frames of a replay that holds several: each ended at a count of the replay's entries, a
// run takes the next frame's, after the last the first again; with none ended, all of them.
class FrameCycle {
public:
    void end_frame(size_t entries) { m_ends.push_back(entries); }
    // The range [first, end) of the next frame's entries, of `entries` in all.
    std::pair<size_t, size_t> next(size_t entries)
    {
        if (m_ends.empty())
            return {0, entries};
        m_frame %= m_ends.size();
        const size_t first = m_frame == 0 ? 0 : m_ends[m_frame - 1];
        return {first, m_ends[m_frame++]};
    }
    size_t frames() const { return std::max<size_t>(m_ends.size(), 1); }

private:
    std::vector<size_t> m_ends;
    size_t m_frame = 0;
};

// A memcpy replay of the rectangles a frame drew, copied from a picture-sized buffer into a
// screen-sized one, clipped to the screen. It may hold several frames, each ended by
// end_frame(): a run replays one, the next run the next, and after the last the first again.
class FrameReplay {
public:
    void add(int x, int y, int w, int h)
    {
        // Wholly off the screen: nothing is drawn.
        if (x >= kWidth || y >= kHeight || x + w <= 0 || y + h <= 0)
            return;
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
    // Ends a frame: the rectangles added since are the next frame's.
    void end_frame() { m_cycle.end_frame(m_copies.size()); }
    void run()
    {
        if (m_from.empty()) {
            m_widest = std::max(m_widest, kWidth);
            m_tallest = std::max(m_tallest, kHeight);
            m_from.assign(static_cast<size_t>(m_widest) * static_cast<size_t>(m_tallest), 0x80402010u);
            m_to.resize(static_cast<size_t>(kWidth) * kHeight);
        }
        const auto [first, end] = m_cycle.next(m_copies.size());
        for (size_t i = first; i < end; ++i) {
            const Copy& c = m_copies[i];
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
    size_t frames() const { return m_cycle.frames(); }

private:
    struct Copy {
        int x, y, w, h;
    };
    std::vector<Copy> m_copies;
    FrameCycle m_cycle;
    int m_widest = 0, m_tallest = 0;
    std::vector<uint32_t> m_from, m_to;
};

} // namespace benchfield
