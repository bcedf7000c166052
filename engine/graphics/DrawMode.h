#pragma once

namespace Engine {

// Passed with every fill, line and blit.
enum DrawMode {
    DRAWMODE_NORMAL = 0, // alpha blending over the destination
    DRAWMODE_ADDITIVE = 1, // source colour added to the destination
    DRAWMODE_MULTIPLY = 2 // drawn only by the surface image's plain blit
};

// How an animated image steps through its cels.
enum AnimType { ANIMTYPE_NONE = 0, ANIMTYPE_ONCE = 1, ANIMTYPE_PINGPONG = 2, ANIMTYPE_LOOP = 3 };

} // namespace Engine
