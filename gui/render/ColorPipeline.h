#pragma once
// The colour adjustments of a placement (hue, colourising, brightness, contrast, saturation,
// alpha, mirrors) applied to a picture. The object drawer runs them once per built picture and
// for each shadow.
#include "gui/render/ColorF.h"
#include "logic/ObjDrawingParams.h"
#include "logic/PresentationData.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::gui {

// The per-pixel formula of one set of parameters, its constants worked out once.
class ColorProgram {
public:
    // `mean` is the picture's mean colour, used only when the parameters ask for contrast.
    ColorProgram(const logic::ObjDrawingParams& params, const ColorF& mean);

    // The adjusted pixel, packed 0xAARRGGBB.
    uint32_t apply(const ColorF& pixel) const;

    // Whether the parameters change nothing: no hue turn, colourising, brightness, contrast,
    // saturation or alpha. Such a program gives every pixel back as it came, to the bit (the
    // saturation's grey, taken away and added back, rounds back to each channel's own value).
    bool is_identity() const;

    // The hue matrix: row i gives output channel i (red, green, blue) from the source's red,
    // green and blue. Each row has at most two weights that are not zero.
    float m_hue[3][3];
    bool m_colourise;
    float m_colour[3];
    float m_brightness; // added to each channel, in 0..255 units
    bool m_contrast_on;
    float m_contrast;
    float m_mean; // the grey the contrast spreads from
    float m_saturation; // the factor 1 + saturation
    float m_alpha; // the factor 1 + alpha
};

// The mean red, green and blue of every pixel (alpha left 0): each channel's exact sum times the
// weight 1 / pixel count, in float.
ColorF mean_color(Engine::MemoryImage& image);

// Runs the parameters' colour pipeline from `source` into `destination` over the rectangle (the
// whole picture when it is empty). An empty destination, or one of another size than the source,
// is replaced by a copy of the source, which is then processed whole. The destination is marked
// changed.
void process_colors(Engine::MemoryImage& source, boost::shared_ptr<Engine::MemoryImage>& destination,
    const logic::PresentationData::ChangedRect& rect, const logic::ObjDrawingParams& params);

// The part of the picture a colour pass covers: columns x0..x1 - 1 of rows y0..y1 - 1.
struct PassArea {
    int x0, y0, x1, y1;
};
// Makes the destination ready for a pass over the rectangle and gives the area it covers: an empty
// destination, or one of another size than the source, is replaced by a picture of the source's
// size and grid (its pixels copied when `copy` is set), which is then covered whole; an empty
// rectangle covers the whole picture; a rectangle reaching beyond the picture is cut to it.
PassArea prepare_pass(Engine::MemoryImage& source, boost::shared_ptr<Engine::MemoryImage>& destination,
    const logic::PresentationData::ChangedRect& rect, bool copy);

} // namespace tovak::brakken::gui
