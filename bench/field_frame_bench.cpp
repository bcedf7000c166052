// A whole frame of the game field on the sample campaign's first level: the two backdrop planes,
// the hundred or so objects with their shadows, the lighting and the panel, drawn by the field's
// on_draw through Engine::Graphics onto the display layer's 800 x 600 screen image, as the
// widget manager has it drawn in a frame of the game. Beside it, in turns in the same repetitions:
// a memcpy replay of every rectangle the frame drew (each object's picture and shadow at its place
// and the panel's strip), recorded once. Goal: the frame within 2 x the replay. The allocations
// made while drawing, once the pictures are built, are counted ("allocs" per frame).
#include "AllocationCounter.h"
#include "RunWithRatios.h"
#include "SampleFieldFrame.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/Graphics.h"
#include "gui/field/Interface.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tovak::brakken;
using benchfield::SampleField;

void BM_FieldFrame(benchmark::State& state)
{
    static SampleField* sample = new SampleField;
    gui::GameDesktop& desktop = *sample->desktop;
    Engine::DDImage* screen = sample->app.mDDInterface->GetScreenImage();
    // The screen stays locked for the whole run, as for one frame of the widget manager.
    screen->LockSurface();
    auto frame = [&] {
        Engine::Graphics g(screen);
        desktop.on_draw(g);
    };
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
    screen->UnlockSurface();
    const double per_frame = runs ? static_cast<double>(allocations) / static_cast<double>(runs) : 0.0;
    state.counters["renderers"] = static_cast<double>(desktop.renderers().size());
    state.counters["rectangles"] = static_cast<double>(copies.count());
    state.counters["allocs"] = per_frame;
}

BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
