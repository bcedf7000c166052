#pragma once
// The colour pipeline's loop eight pixels at a time, for processors with AVX2 (chosen at run
// time): each lane does exactly the scalar program's operations in its order, so the pixels come
// out the same to the bit.
#include "gui/render/ColorPipeline.h"

#include <cstdint>

namespace tovak::brakken::gui {

// Whether this processor runs the eight-pixel loop.
bool has_wide_color_loop();

// Columns x0.. of the destination row from the source row (already chosen for the vertical
// mirror), eight at a time while eight remain before x1; the first column left undone.
int process_row_wide(const ColorProgram& program, const uint32_t* source_row, uint32_t* destination_row, int width,
    int x0, int x1, bool mirror_h);

} // namespace tovak::brakken::gui
