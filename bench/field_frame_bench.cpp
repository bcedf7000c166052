// A whole frame of the game field on the sample campaign's first level: the two backdrop planes,
// the hundred or so objects with their shadows, the lighting and the panel, drawn by the field's
// on_draw through Engine::Graphics onto the display layer's 800 x 600 screen image, as the
// widget manager has it drawn in a frame of the game: on the 2-D path and through the 3-D device
// (the game's default), the scene ended as the redraw ends it. Beside it, in turns in the same repetitions:
// a memcpy replay of every rectangle the frame drew (each object's picture and shadow at its place
// and the panel's strip), recorded once. Goal: the frame within 2 x the replay. The allocations
// made while drawing, once the pictures are built, are counted ("allocs" per frame).
//
// A big level: the same level with copies of its objects (the backdrops left single) spread over
// it, about 1,500 renderers in all, drawn still on each path beside the first level's still frame
// in turns. Goal: a still frame's cost grows with what changes, not with what the level holds, so
// the big level's frame within 3 x the first level's ("x_level").
//
// A level that scrolls: the first level's first plane widened to 1,600 or 6,400 pixels, its
// backdrop laid along it and copies of its objects spread over it, about 300 objects a screen's
// width, swept from end to end in 128 frames (6.25 or 43.75 pixels a frame, the objects between
// whole pixels as the camera leaves them), so that every frame changes everywhere. The same frames on the 3-D device,
// on the 2-D path, as a memcpy replay of each frame's rectangles, and as pixman's bilinear OVER of the same pictures at
// the same places between whole pixels ("bilinear"), in turns. The 3-D path draws each pixel from four texels weighed
// by where the picture lies between whole pixels, bit-exactly; neither the 2-D path (one texel a pixel, at whole
// pixels) nor the replay does that work, and pixman's bilinear drawing of the same frame alone costs 2-3 x the 2-D one.
// So the goal is set by the bilinear drawing, the least a program drawing that frame filtered does, as the 3-D menu's
// is by its floor: the 3-D frame within 1.3 x it. The ratios to the 2-D frame and to the replay are printed beside.
#include "AllocationCounter.h"
#include "FilteredFrameReplay.h"
#include "RunWithRatios.h"
#include "SampleFieldFrame.h"
#include "gui/field/Interface.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <map>
#include <utility>

namespace {

using namespace tovak::brakken;
using benchfield::SampleField;

// The first level's field on each path, one per path for every case here.
SampleField& level_field(bool three_d)
{
    static SampleField* samples[2] = {nullptr, nullptr};
    SampleField*& sample = samples[three_d ? 1 : 0];
    if (sample == nullptr)
        sample
            = new SampleField({boost::make_shared<gui::LevelInfo>("data/logic/levels/chapter1/level1")}, {}, three_d);
    return *sample;
}

// The field on the 2-D path (argument 0) or through the 3-D device (1), each with a sample of
// its own.
void BM_FieldFrame(benchmark::State& state)
{
    const bool three_d = state.range(0) != 0;
    SampleField* sample = &level_field(three_d);
    state.SetLabel(three_d ? "3-D" : "2-D");
    gui::GameDesktop& desktop = *sample->desktop;
    auto frame = [&] { sample->draw_frame(); };
    frame(); // the pictures built and the shadows stretched, as the loading screen leaves them

    // The rectangles the frame drew: each object's picture and shadow, and the panel's strip.
    benchfield::FrameReplay copies;
    copies.add_objects(desktop);
    const tovak::math::Box2 panel = desktop.interface().rect();
    copies.add(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top);
    auto replay = [&] { copies.run(); };

    long allocations = 0, runs = 0;
    auto counted = [&] {
        const long before = gAllocations.load(std::memory_order_relaxed);
        frame();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++runs;
    };
    Bench::Contest(state, {{"field", counted}, {"memcpy", replay}}, {{"memcpy", 2.0}});
    const double per_frame = runs ? static_cast<double>(allocations) / static_cast<double>(runs) : 0.0;
    state.counters["renderers"] = static_cast<double>(desktop.renderers().size());
    state.counters["rectangles"] = static_cast<double>(copies.count());
    state.counters["allocs"] = per_frame;
}

void BM_FieldFrameBigLevel(benchmark::State& state)
{
    const bool three_d = state.range(0) != 0;
    static SampleField* bigs[2] = {nullptr, nullptr};
    SampleField*& big = bigs[three_d ? 1 : 0];
    if (big == nullptr) {
        big = new SampleField({boost::make_shared<gui::LevelInfo>("data/logic/levels/chapter1/level1")}, {}, three_d);
        benchfield::copy_objects(*big, 1500);
    }
    SampleField& level = level_field(three_d);
    state.SetLabel(three_d ? "3-D" : "2-D");
    auto big_frame = [&] { big->draw_frame(); };
    auto level_frame = [&] { level.draw_frame(); };
    big_frame();
    level_frame();
    Bench::Contest(state, {{"big", big_frame}, {"level", level_frame}}, {{"level", 3.0}});
    state.counters["renderers"] = static_cast<double>(big->desktop->renderers().size());
    state.counters["level_renderers"] = static_cast<double>(level.desktop->renderers().size());
}

// The frames of a level scrolling over a first plane `width` pixels wide: the offsets of a
// sweep from its left end to its right one in kScrollFrames frames, then again.
constexpr int kScrollFrames = 128;
constexpr size_t kObjectsPerScreen = 300;

struct ScrollingLevel {
    SampleField field;
    int width;
    int frame = 0;

    ScrollingLevel(int width, bool three_d)
        : field({boost::make_shared<gui::LevelInfo>("data/logic/levels/chapter1/level1")}, {}, three_d), width(width)
    {
        benchfield::widen_first_plane(field, width, kObjectsPerScreen);
    }
    float offset(int i) const { return static_cast<float>(width - benchfield::kWidth) * i / kScrollFrames; }
    void next_frame()
    {
        field.scroll_to(offset(frame));
        frame = (frame + 1) % kScrollFrames;
        field.draw_frame();
    }
};

ScrollingLevel& scrolling_level(int width, bool three_d)
{
    static std::map<std::pair<int, bool>, ScrollingLevel*> levels;
    ScrollingLevel*& level = levels[{width, three_d}];
    if (level == nullptr)
        level = new ScrollingLevel(width, three_d);
    return *level;
}

void BM_FieldFrameScrolling(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    ScrollingLevel& three_d = scrolling_level(width, true);
    ScrollingLevel& two_d = scrolling_level(width, false);
    // Every frame of the sweep once, each drawn as the replay will copy it.
    benchfield::FrameReplay copies;
    benchfield::FilteredFrameReplay filtered;
    double shown = 0;
    for (int i = 0; i < kScrollFrames; ++i) {
        two_d.next_frame();
        three_d.next_frame();
        filtered.add_objects(*three_d.field.desktop);
        filtered.end_frame();
        const size_t before = copies.count();
        copies.add_objects(*two_d.field.desktop);
        const tovak::math::Box2 panel = two_d.field.desktop->interface().rect();
        copies.add(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top);
        copies.end_frame();
        shown += static_cast<double>(copies.count() - before);
    }
    Bench::Contest(state,
        {{"3d", [&] { three_d.next_frame(); }}, {"2d", [&] { two_d.next_frame(); }}, {"memcpy", [&] { copies.run(); }},
            {"bilinear", [&] { filtered.run(); }}},
        {{"bilinear", 1.3}});
    state.counters["renderers"] = static_cast<double>(three_d.field.desktop->renderers().size());
    state.counters["rectangles"] = shown / kScrollFrames;
}

BENCHMARK(BM_FieldFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldFrameBigLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldFrameScrolling)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
