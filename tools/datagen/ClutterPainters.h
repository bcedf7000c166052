#pragma once
// The painters of the catalogue's clutter and things (tools/datagen/Clutter.h), by picture name,
// gathered from the files that paint them, and the materials they share. A painter paints in its
// picture's own units, on a canvas of its kind's size, standing on (width / 2, junction_y).
#include "tools/datagen/Painting.h"

#include <functional>
#include <map>
#include <string>

namespace datagen {

using Painter = std::function<void(Painting&)>;
using Painters = std::map<std::string, Painter>;

void AddKitchenPainters(Painters& painters); // the pantry's and the dining room's
void AddFurniturePainters(Painters& painters); // what stands on the floor, leans or hangs
void AddDeskPainters(Painters& painters); // the study's, the clock room's and the parlour's small things

// A surface shaded from `top` at y0 to `bottom` at y1.
inline Material Gradient(
    uint32_t top, uint32_t bottom, float y0, float y1, float bevel, uint32_t seed, float gloss = 0.25f)
{
    Material m = Plain(top, bevel, seed, gloss);
    m.paint
        = [top, bottom, y0, y1](float, float y) { return Mix(Hex(top), Hex(bottom), Clamp01((y - y0) / (y1 - y0))); };
    return m;
}

// A surface shaded from `left` at x0 to `right` at x1: round things lit from the left.
inline Material Sideways(
    uint32_t left, uint32_t right, float x0, float x1, float bevel, uint32_t seed, float gloss = 0.25f)
{
    Material m = Plain(left, bevel, seed, gloss);
    m.paint
        = [left, right, x0, x1](float x, float) { return Mix(Hex(left), Hex(right), Clamp01((x - x0) / (x1 - x0))); };
    return m;
}

// See-through glass of a colour.
inline Material Glass(uint32_t colour, float alpha, uint32_t seed)
{
    Material m = Plain(colour, 8, seed, 0.9f);
    m.base.a = alpha;
    return m;
}

// Wood with its grain running along y (vertical planks) or along x.
inline Material Wood(uint32_t colour, uint32_t seed, bool vertical = true, float bevel = 4)
{
    Material m = Plain(colour, bevel, seed, 0.2f);
    m.paint = [colour, vertical, seed](float x, float y) {
        const float along = vertical ? y : x, across = vertical ? x : y;
        const float grain = 0.5f + 0.5f * std::sin(across * 0.8f + 3.0f * Fbm(along / 40.0f, across / 6.0f, seed, 3));
        return Scale(Hex(colour), 0.82f + 0.18f * grain);
    };
    return m;
}

// The smallest of a few distances: the union of shapes.
inline float Union(float a, float b) { return std::min(a, b); }
inline float Union(float a, float b, float c) { return std::min(a, std::min(b, c)); }
// What `a` covers and `b` does not.
inline float Cut(float a, float b) { return std::max(a, -b); }

} // namespace datagen
