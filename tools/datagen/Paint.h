#pragma once
// Pieces of the interface look shared by the areas: plaques, panels and lettering.
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Type.h"

#include <string>

namespace datagen {

// A rounded plaque of dark glass with a thin moonlit edge; `glow` warms it (hover), `pressed`
// sinks it, `dim` greys it (disabled).
Canvas Plaque(int width, int height, float radius, float glow, bool pressed, bool dim, uint32_t seed);
// A dialog panel: painted stone-blue slab with an inner frame, translucent at its soft edge.
Canvas Panel(int width, int height, uint32_t seed);
// Text with a soft shadow, centred on (cx, baseline).
void Lettering(Canvas& canvas, FaceName face, int pixels, const std::string& utf8, float cx, float baseline,
    const Rgba& color, float shadow = 0.6f);
// A night sky with clouds and a moon, as the loading screen and the logos use it.
void NightSky(Canvas& canvas, float moonX, float moonY, float moonRadius, uint32_t seed);

} // namespace datagen
