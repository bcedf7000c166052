#pragma once
// The check of the objects catalogue as the rooms draw from it: enough kinds of scenery and of
// things a task may ask for, and each a thing of its own, not another's picture recoloured.
#include "tools/datagen/lint/DataLint.h"

#include <filesystem>
#include <string>
#include <vector>

namespace datalint {

struct CatalogueRules {
    size_t min_scenery = 30; // kinds of the group "Clutter", each its own picture
    size_t min_things = 30; // takeable kinds drawn for the further tasks, each its own picture
    // Two kinds whose outlines, fitted to one size, share this much of their area, and whose
    // light and dark parts inside follow one another this closely, are one picture recoloured.
    float max_likeness = 0.9f;
    float max_shading = 0.8f;
};

// What an object's picture draws, fitted to a grid of kOutline x kOutline: where the picture is
// solid (its soft shadow left out) and how light it is there, and its width over its height.
inline constexpr int kOutline = 24;
struct Outline {
    std::vector<bool> solid;
    std::vector<float> light; // 0 to 1, where solid
    float aspect = 0.0f;
};
// The outline of 0xAARRGGBB pixels; empty when nothing is solid.
Outline OutlineOf(const uint32_t* pixels, int width, int height);
// How much of their area two outlines share (0 to 1); 0 when their proportions differ by more
// than a fifth.
float Likeness(const Outline& a, const Outline& b);
// How closely the light and dark parts of two outlines follow one another where both are solid:
// the correlation of their lightness (-1 to 1), 0 when either is evenly lit.
float Shading(const Outline& a, const Outline& b);

std::vector<Finding> CheckCatalogue(const std::filesystem::path& data, const CatalogueRules& rules = {});

} // namespace datalint
