// The level editor's costs per click and per typed character: a snapshot of 300 places taken and
// read back, beside a memcpy of the same snapshot bytes; and a 100-pixel stroke of the 40-pixel
// brush (101 stamps of 1849 elements) over a mask, beside as many plain byte writes into it.
#include "Core/MaskData.h"
#include "RunWithRatios.h"
#include "gui/editor/MaskBrush.h"
#include "gui/editor/PlacesWithUndo.h"
#include "logic/ObjsDataManager.h"

#include <cstring>
#include <vector>

namespace {

using tovak::brakken::PlacesWithUndo;
namespace logic = tovak::brakken::logic;

PlacesWithUndo& Document()
{
    static PlacesWithUndo doc;
    if (doc.places().empty())
        for (int i = 0; i < 300; ++i) {
            logic::Place place(logic::Presentation(0, 0, {float(i), float(i % 40)}, i, true));
            place.m_obj_name = "object_" + std::to_string(i);
            doc.places().push_back(place);
        }
    return doc;
}

// save_state of 300 places, and an undo with its redo (two reads of a snapshot), beside a memcpy
// of the snapshot's bytes (goals: under 500 microseconds a snapshot).
void BM_Snapshot(benchmark::State& state)
{
    PlacesWithUndo& doc = Document();
    doc.save_state();
    const tovak::io::MemBuf& last = doc.snapshot(doc.snapshot_count() - 1);
    std::vector<char> copy(last.size());
    const bool undo = state.range(0) == 1;
    if (undo) {
        doc.save_state();
        doc.undo_state();
    }
    Bench::Contest(state,
        {{undo ? "undo_redo" : "save_state",
             [&] {
                 if (undo) {
                     doc.redo_state();
                     doc.undo_state();
                 } else {
                     doc.save_state();
                 }
             }},
            {"memcpy",
                [&] {
                    std::memcpy(copy.data(), last.data(), copy.size());
                    benchmark::DoNotOptimize(copy.data());
                }}},
        {{"", undo ? 1000.0 : 500.0}});
}

BENCHMARK(BM_Snapshot)->ArgName("undo")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 100-pixel stroke of the 40-pixel brush beside 101 x 1849 plain byte writes into the same
// coverage (goal: within 4 times).
void BM_BrushStroke(benchmark::State& state)
{
    const logic::ObjsDataManager objects;
    tovak::brakken::core::MaskData mask("mask", {0.0f, 0.0f}, "source", {0.0f, 0.0f});
    mask.area_width = 256;
    mask.area_height = 256;
    mask.crop_width = 256;
    mask.crop_height = 256;
    mask.coverage.assign(256 * 256, 0);
    const std::vector<tovak::brakken::editor::BrushElement> brush = tovak::brakken::editor::build_brush(40.0f);
    bool raise = true;
    Bench::Contest(state,
        {{"ours",
             [&] {
                 tovak::brakken::editor::paint_stroke(mask, objects, brush, {60, 128}, {160, 128}, {0.0f, 0.0f}, raise);
                 raise = !raise;
             }},
            {"bytes",
                [&] {
                    uint8_t* bytes = mask.coverage.data();
                    for (int t = 0; t <= 100; ++t)
                        for (const auto& e : brush)
                            bytes[static_cast<size_t>((128 + e.dy) * 256 + 60 + t + e.dx)]
                                = static_cast<uint8_t>(e.alpha);
                    benchmark::DoNotOptimize(bytes);
                }}},
        {{"bytes", 4.0}});
}

BENCHMARK(BM_BrushStroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
