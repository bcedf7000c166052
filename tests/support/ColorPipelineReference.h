#pragma once
// The colour adjustments worked out pixel by pixel in the order they are described (column by
// column, each stage per pixel): slower than the shipped loop, kept to check it against.
#include "gui/render/ColorPipeline.h"

namespace tovak::brakken::gui {

// The mean colour pixel by pixel, each channel summed exactly, then weighted as mean_color weighs
// it.
ColorF mean_color_reference(Engine::MemoryImage& image);

void process_colors_reference(Engine::MemoryImage& source, boost::shared_ptr<Engine::MemoryImage>& destination,
    const logic::PresentationData::ChangedRect& rect, const logic::ObjDrawingParams& params);

} // namespace tovak::brakken::gui
