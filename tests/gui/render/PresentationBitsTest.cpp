// A still object's presentation is compared bit for bit in every frame: a change of any member
// must show as a difference.
#include "gui/render/PresentationBits.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

namespace gui = tovak::brakken::gui;
namespace logic = tovak::brakken::logic;

// The member text is printed when a check fails; apply edits a presentation in place, so callers
// hand it a copy.
struct Change {
    const char* member;
    std::function<void(logic::Presentation&)> apply;
};

// One change of each member of the presentation and of its two drawing parameter records.
std::vector<Change> changes()
{
    // The assigned values have to differ from those the base in the test starts with, such as
    // level 9 against 3, or the change would be none at all.
    std::vector<Change> out = {
        {"window", [](logic::Presentation& p) { p.m_window = 1; }},
        {"plane", [](logic::Presentation& p) { p.m_plane = 2; }},
        {"point x", [](logic::Presentation& p) { p.m_point.x += 0.5f; }},
        {"point y", [](logic::Presentation& p) { p.m_point.y += 0.5f; }},
        {"level", [](logic::Presentation& p) { p.m_level = 9; }},
        {"shown", [](logic::Presentation& p) { p.m_shown = !p.m_shown; }},
        {"file name", [](logic::Presentation& p) { p.set_file_name("light.png"); }},
    };
    using Params = logic::ObjDrawingParams;
    const std::vector<std::pair<const char*, std::function<void(Params&)>>> params = {
        {"brightness", [](Params& p) { p.m_brightness += 0.25f; }},
        {"contrast", [](Params& p) { p.m_contrast += 0.25f; }},
        {"saturation", [](Params& p) { p.m_saturation += 0.25f; }},
        {"hue", [](Params& p) { p.m_hue += 0.25f; }},
        {"alpha", [](Params& p) { p.m_alpha += 0.25f; }},
        {"colourise", [](Params& p) { p.m_colourise = !p.m_colourise; }},
        {"red", [](Params& p) { p.m_colour[0] += 1; }},
        {"green", [](Params& p) { p.m_colour[1] += 1; }},
        {"blue", [](Params& p) { p.m_colour[2] += 1; }},
        {"mirror h", [](Params& p) { p.m_mirror_h = !p.m_mirror_h; }},
        {"mirror v", [](Params& p) { p.m_mirror_v = !p.m_mirror_v; }},
        {"angle", [](Params& p) { p.m_angle += 0.25f; }},
        {"scale", [](Params& p) { p.m_scale *= 2.0f; }},
        {"corner 0 x", [](Params& p) { p.m_corners[0].x += 1.0f; }},
        {"corner 3 y", [](Params& p) { p.m_corners[3].y += 1.0f; }},
        {"width", [](Params& p) { p.m_size.width += 1.0f; }},
        {"height", [](Params& p) { p.m_size.height += 1.0f; }},
        {"anchor x", [](Params& p) { p.m_anchor.x += 0.25f; }},
        {"anchor y", [](Params& p) { p.m_anchor.y += 0.25f; }},
    };
    // Each parameter change goes in twice, once for the object's own drawing parameters and once
    // for its shadow's: 7 + 2 * 19 = 45 changes. Both carry the same label, so a failure message
    // does not tell the two apart.
    for (const auto& param : params) {
        // Captured by value below, because params ends with this function while the returned
        // lambdas live on.
        const std::function<void(Params&)> apply = param.second;
        out.push_back({param.first, [apply](logic::Presentation& p) { apply(p.m_params); }});
        out.push_back({param.first, [apply](logic::Presentation& p) { apply(p.m_shadow_params); }});
    }
    return out;
}

TEST(PresentationBitsTest, ACopyIsTheSameAndAChangeOfAnyMemberDiffers)
{
    logic::Presentation base(0, 1, {10.0f, 20.0f}, 3, true);
    // A real size, with corners derived from it, gives both parameter records plausible numbers to
    // change.
    base.m_params.m_size = {40.0f, 30.0f};
    base.m_params.m_corners = logic::default_corners(base.m_params.m_size, {0.5f, 1.0f});
    base.m_shadow_params = base.m_params;
    const logic::Presentation copy = base;
    EXPECT_TRUE(gui::same_bits(copy, base));
    for (const Change& change : changes()) {
        // A fresh copy for each change, so that exactly one member differs and an earlier change
        // cannot hide a missed one.
        logic::Presentation changed = base;
        change.apply(changed);
        EXPECT_FALSE(gui::same_bits(changed, base)) << change.member;
        // Asked in both orders, since the answer must not depend on which side was changed.
        EXPECT_FALSE(gui::same_bits(base, changed)) << change.member;
    }
}

TEST(PresentationBitsTest, ZeroAndMinusZeroDifferInBitsThoughEqualInValue)
{
    logic::Presentation a;
    logic::Presentation b;
    // The two zeros compare equal as floats but differ in the sign bit, so only the bitwise
    // comparison tells them apart.
    b.m_point.x = -0.0f;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(gui::same_bits(a, b));
}

} // namespace
