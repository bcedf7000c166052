// Frames of the game field with everything that makes a level lively, each beside a memcpy replay
// of the rectangles it drew, in turns within the same repetitions, on the 2-D path and through the
// 3-D device (the game's default). Goal: each within 2 x its replay.
//  - Effects: the sample's first level at its campaign place, so the real panel shows (its clock,
//    five task lines and three small ghosts), with a take effect, an open effect of a 300 x 300
//    object (200 outline stars, 900 sparkles), a tip effect, the fairy and a big ghost, each half
//    way through. The replay copies the objects, the panel's strip, every started star, the faded
//    pictures, the fairy and the ghost.
//  - Dark: the dark sample level with its lit candle and the torch following a pointer that moves
//    between frames. The replay copies the objects and one screen of darkness.
#include "AllocationCounter.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ProgressLevelID.h"
#include "RunWithRatios.h"
#include "SampleFieldFrame.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/FoulsCounter.h"
#include "gui/field/Interface.h"
#include "gui/render/EffectRenderers.h"
#include "gui/render/Effects.h"
#include "gui/render/FairyRenderer.h"
#include "gui/render/Ghost.h"
#include "gui/render/GhostRenderer.h"
#include "gui/render/Lighting.h"
#include "gui/render/SpotRenderer.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/TasksListTitles.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace tovak::brakken;
using benchfield::FrameReplay;
using benchfield::SampleField;

// Five titles on the panel at once.
struct FiveTitles : logic::TasksListTitles {
    FiveTitles()
    {
        m_titles
            = {"objects/teacup", "objects/candlestick", "objects/brass_key", "objects/tableware", "actions/open_chest"};
        m_output_group = 5;
    }
};

// A 300 x 300 picture whose opaque square of 250 x 250 has an outline of 1000 pixels.
boost::shared_ptr<Engine::MemoryImage> big_object()
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            image->GetBits()[y * 300 + x] = (x >= 25 && x < 275 && y >= 25 && y < 275) ? 0xFFB08040u : 0u;
    return image;
}

template <class Renderer>
boost::shared_ptr<Renderer> first_of(const gui::GameDesktop& desktop)
{
    for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers())
        if (auto found = boost::dynamic_pointer_cast<Renderer>(renderer))
            return found;
    return nullptr;
}

// The object renderer of the object with that catalogue name.
boost::shared_ptr<gui::ObjRenderer> renderer_of(const gui::GameDesktop& desktop, const std::string& name)
{
    for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers()) {
        auto object = boost::dynamic_pointer_cast<gui::ObjRenderer>(renderer);
        if (!object)
            continue;
        if (const auto obj = object->obj().lock(); obj && obj->m_name == name && object->drawer().image())
            return object;
    }
    return nullptr;
}

// Every drawn star of an effect, at its place and size.
void add_particles(FrameReplay& replay, const gui::EffectRendererSimple& effect)
{
    for (const gui::EffectParticle& particle : effect.particles()) {
        if (particle.start_time > effect.elapsed() || !particle.spot)
            continue;
        const tovak::math::Dimensions2<int> size = particle.spot->spot().cell_size();
        const tovak::math::Point2<float> at = particle.spot->position();
        replay.add(
            static_cast<int>(at.x) - size.width / 2, static_cast<int>(at.y) - size.height / 2, size.width, size.height);
    }
}

// A new player's progress with four lives and three tips; a player who has progress is not saved.
void new_player(core::SingleSession& session)
{
    auto player = boost::make_shared<core::CampaignPlayer>();
    player->init_new_player();
    player->current().fouls = 4;
    player->current().tips = 3;
    auto profile = boost::make_shared<core::Profile>("Bench");
    profile->set_property(player);
    session.set_current_profile(profile);
}

void contest(
    benchmark::State& state, SampleField& sample, FrameReplay& replay, const std::function<void()>& before_frame = {})
{
    long allocations = 0, runs = 0;
    auto frame = [&] {
        if (before_frame)
            before_frame();
        const long before = gAllocations.load(std::memory_order_relaxed);
        sample.draw_frame();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++runs;
    };
    frame();
    Bench::Contest(state, {{"field", frame}, {"memcpy", [&] { replay.run(); }}}, {{"memcpy", 2.0}});
    state.counters["rectangles"] = static_cast<double>(replay.count());
    state.counters["allocs"] = runs ? static_cast<double>(allocations) / static_cast<double>(runs) : 0.0;
}

// The path of a case: the 2-D path (argument 0) or the 3-D device (1).
bool three_d_of(benchmark::State& state)
{
    const bool three_d = state.range(0) != 0;
    state.SetLabel(three_d ? "3-D" : "2-D");
    return three_d;
}

void BM_FieldFrameEffects(benchmark::State& state)
{
    const bool three_d = three_d_of(state);
    static SampleField* samples[2] = {nullptr, nullptr};
    SampleField*& sample = samples[three_d ? 1 : 0];
    const bool prepared = sample != nullptr;
    if (!prepared)
        sample = new SampleField(
            boost::make_shared<gui::LevelInfo>(core::LevelID(0, 0, 0), "data/logic/levels/chapter1/level1"), new_player,
            three_d);
    gui::GameDesktop& desktop = *sample->desktop;
    logic::Game& game = desktop.game();
    if (!prepared) {
        game.set_tasks_list(boost::make_shared<FiveTitles>());
        // The panel draws its lines and its small ghosts once before a life can be lost.
        sample->draw_frame();
        game.lose_life();
        const auto teacup = renderer_of(desktop, "teacup");
        const auto candlestick = renderer_of(desktop, "candlestick");
        if (!teacup || !candlestick) {
            state.SkipWithError("the sample level has no teacup or candlestick");
            return;
        }
        const auto take = gui::make_take_obj_effect(
            &desktop, teacup->drawer().image(), teacup->drawer().position(), teacup->obj().lock()->m_presentation);
        const auto open = gui::make_open_obj_effect(
            &desktop, big_object(), {250.0f, 100.0f}, candlestick->obj().lock()->m_presentation, [] {});
        const auto tip = gui::make_tip_effect(
            &desktop, candlestick->drawer().image(), candlestick->obj().lock()->m_presentation->m_params, candlestick);
        desktop.add_renderer(take);
        desktop.add_renderer(open);
        desktop.add_renderer(tip);
        desktop.add_renderer(boost::make_shared<gui::FairyRenderer>(&desktop));
        // Half way: every effect and the fairy and ghost a while into their lives.
        for (int i = 0; i < 50; ++i)
            for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers())
                renderer->update(0.01f);
    }
    FrameReplay replay;
    replay.add_objects(desktop);
    const tovak::math::Box2 panel = desktop.interface().rect();
    replay.add(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top);
    size_t stars = 0;
    for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers()) {
        if (const auto effect = boost::dynamic_pointer_cast<gui::EffectRendererSimple>(renderer)) {
            add_particles(replay, *effect);
            stars += effect->particles().size();
        }
    }
    if (const auto teacup = renderer_of(desktop, "teacup")) {
        const auto image = teacup->drawer().image();
        const tovak::math::Point2<int> at = tovak::math::to_point(teacup->drawer().position());
        replay.add(at.x, at.y, image->GetWidth(), image->GetHeight()); // the fading picture
    }
    replay.add(100, 75, 300, 300); // the opened picture
    if (const auto fairy = first_of<gui::FairyRenderer>(desktop)) {
        const tovak::math::Dimensions2<int> size = fairy->image_size();
        const tovak::math::Point2<int> at = tovak::math::to_point(fairy->position());
        replay.add(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
        if (fairy->light_image())
            replay.add(at.x - fairy->light_image()->GetWidth() / 2, at.y - fairy->light_image()->GetHeight() / 2,
                fairy->light_image()->GetWidth(), fairy->light_image()->GetHeight());
    }
    size_t big_ghosts = 0;
    for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers()) {
        if (const auto ghost = boost::dynamic_pointer_cast<gui::GhostRenderer>(renderer);
            ghost && ghost->ghost()->image()) {
            ++big_ghosts;
            const tovak::math::Point2<int> at = tovak::math::to_point(ghost->ghost()->position());
            const int w = ghost->ghost()->image()->GetWidth(), h = ghost->ghost()->image()->GetHeight();
            replay.add(at.x - w / 2, at.y - h / 2, w, h);
        }
    }
    contest(state, *sample, replay);
    state.counters["stars"] = static_cast<double>(stars);
    state.counters["task_lines"] = static_cast<double>(desktop.interface().task_elements_count());
    state.counters["small_ghosts"] = static_cast<double>(desktop.interface().fouls_counter().ghosts().size());
    state.counters["big_ghosts"] = static_cast<double>(big_ghosts);
}

void BM_FieldFrameDark(benchmark::State& state)
{
    const bool three_d = three_d_of(state);
    static SampleField* samples[2] = {nullptr, nullptr};
    SampleField*& sample = samples[three_d ? 1 : 0];
    if (sample == nullptr)
        sample = new SampleField(boost::make_shared<gui::LevelInfo>("data/logic/levels/chapter1/level7"), {}, three_d);
    gui::GameDesktop& desktop = *sample->desktop;
    if (!desktop.lighting().is_active()) {
        state.SkipWithError("the dark sample level has no darkness: build the target sample_data first");
        return;
    }
    desktop.game().held_items().add_item("torch");
    FrameReplay replay;
    replay.add_objects(desktop);
    replay.add(0, 0, benchfield::kWidth, benchfield::kHeight); // the darkness over the scene
    // The pointer moves a little every frame, as a player's hand does.
    int step = 0;
    contest(state, *sample, replay, [&] {
        step = (step + 1) % 40;
        sample->host->pointer = {380 + step, 300 - step / 2};
    });
    state.counters["lights"] = static_cast<double>(desktop.lighting().lights_count());
}

BENCHMARK(BM_FieldFrameEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldFrameDark)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
