// The check that each task object of a level is hidden among other things: an object drawn alone
// on an empty stretch of the picture is found at a glance, however the list asks for it.
#include "tools/datagen/lint/TaskSurroundings.h"

#include "tools/datagen/lint/RoomRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace datalint {

namespace {

namespace logic = tovak::brakken::logic;

// Where a picture is drawn on its plane, as the field's renderer draws it.
struct Bounds {
    float left, top, right, bottom;
};

// The renderer draws a picture upright where it can (UprightDrawn), else warped onto the corners
// (the junction carried through them to the point). Without a picture, the box the corners span.
Bounds DrawnBounds(const logic::Presentation& at, const StandingPicture* picture)
{
    const logic::ObjDrawingParams& params = at.m_params;
    const auto& c = params.m_corners;
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const auto& corner : c) {
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
    }
    const float px = at.m_point.x, py = at.m_point.y;
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return {px + x0, py + y0, px + x1, py + y1};
    if (const std::optional<UprightBox> upright = UprightDrawn(at, *picture))
        return {upright->left, upright->top, upright->left + upright->width, upright->top + upright->height};
    const float w = static_cast<float>(picture->width), h = static_cast<float>(picture->height);
    const auto junction = params.transform_point({picture->junction_x / w, picture->junction_y / h}, w, h);
    return {px + x0 - junction.x, py + y0 - junction.y, px + x1 - junction.x, py + y1 - junction.y};
}

// Whether the boxes overlap or lie no farther than `reach` apart, across and down.
bool Near(const Bounds& a, const Bounds& b, float reach)
{
    return a.left <= b.right + reach && b.left <= a.right + reach && a.top <= b.bottom + reach
        && b.top <= a.bottom + reach;
}

std::string Distance(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

void CheckTaskSurroundings(const std::string& dat, const logic::LevelMarking& layout,
    const std::map<std::string, StandingPicture>& pictures, const std::function<bool(const StandingPicture&)>& is_task,
    const LevelRules& rules, std::vector<Finding>& findings)
{
    // What is drawn there for certain: the named objects but the backdrops (a free place may stay
    // empty, so it hides nothing).
    struct Drawn {
        const logic::Place* place;
        Bounds bounds;
    };
    std::vector<Drawn> drawn;
    for (const logic::Place& place : layout.m_places) {
        if (place.m_presentations.empty() || place.m_obj_name.empty())
            continue;
        const auto picture = pictures.find(place.m_obj_name);
        if (picture == pictures.end())
            drawn.push_back({&place, DrawnBounds(place.m_presentations[0], nullptr)});
        else if (picture->second.group != "Backdrops")
            drawn.push_back({&place, DrawnBounds(place.m_presentations[0], &picture->second)});
    }
    // What the filling may draw on a free place: any spare object carrying the keys it asks for,
    // each drawn where its own picture puts it.
    auto spares = [&pictures](const logic::Place& place) {
        std::vector<std::pair<std::string, const StandingPicture*>> fitting;
        for (const auto& [name, picture] : pictures)
            if (FitsFreePlace(picture, place.m_keys.keys()) && picture.width > 0 && picture.height > 0)
                fitting.emplace_back(name, &picture);
        if (fitting.empty())
            fitting.emplace_back("", nullptr);
        return fitting;
    };

    size_t index = 0;
    for (const logic::Place& place : layout.m_places) {
        const size_t at_index = index++;
        if (place.m_presentations.empty())
            continue;
        std::vector<std::pair<std::string, const StandingPicture*>> standing;
        if (place.m_obj_name.empty()) {
            standing = spares(place);
        } else {
            const auto picture = pictures.find(place.m_obj_name);
            if (picture == pictures.end() || !is_task(picture->second))
                continue;
            standing = {{place.m_obj_name, &picture->second}};
        }
        // The fewest drawn around it, whichever object stands there.
        const logic::Presentation& at = place.m_presentations[0];
        size_t fewest = SIZE_MAX;
        std::string loneliest;
        for (const auto& [name, picture] : standing) {
            const Bounds bounds = DrawnBounds(at, picture);
            size_t around = 0;
            for (const Drawn& other : drawn) {
                const logic::Presentation& there = other.place->m_presentations[0];
                if (other.place != &place && there.m_window == at.m_window && there.m_plane == at.m_plane
                    && Near(bounds, other.bounds, rules.clutter_reach))
                    ++around;
            }
            if (around < fewest) {
                fewest = around;
                loneliest = name;
            }
        }
        if (fewest >= rules.min_clutter)
            continue;
        const std::string key = place.m_obj_name.empty()
            ? "free place " + std::to_string(at_index)
            : "place " + std::to_string(at_index) + " \"" + place.m_obj_name + "\"";
        const std::string drawn_there
            = place.m_obj_name.empty() && !loneliest.empty() ? " (with \"" + loneliest + "\" drawn there)" : "";
        findings.push_back({dat, key + " at (" + Distance(at.m_point.x) + ", " + Distance(at.m_point.y) + ")",
            std::to_string(fewest) + " other object(s) drawn over it or within " + Distance(rules.clutter_reach)
                + " of it" + drawn_there + ", fewer than " + std::to_string(rules.min_clutter)
                + ": a task object there stands alone, found at a glance"});
    }
}

} // namespace datalint
