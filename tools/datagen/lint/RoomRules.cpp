// The check that each room of the campaign is a search of the genre. A room is judged by what
// surely stands in its searched picture (plane 0 of its placement file, the backdrop and the free
// places left out): how much of the field above the panel it covers, how many kinds it shows,
// whether they and what its free places draw suit it, and whether another room stands the same
// places; the level file by how many tasks it asks; and the places a wanted object may be drawn
// on by the size they draw it at against the clutter's.
#include "tools/datagen/lint/RoomRules.h"

#include "library/FileStreams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <set>

namespace datalint {

namespace fs = std::filesystem;
namespace logic = tovak::brakken::logic;

namespace {

const std::string kObjects = "level/play_params/necessary_objects";

std::string Whole(float value) { return std::to_string(static_cast<int>(std::lround(value))); }

float Median(std::vector<float> values)
{
    if (values.empty())
        return 0.0f;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0f;
}

struct Room {
    std::string name, dat;
    std::vector<std::pair<std::string, logic::Presentation>> spots; // what stands where on plane 0
};

// How many tasks the level file asks for, and the least the genre asks of its mode; none (0) for
// a mode without a task list of its own length.
std::pair<int, int> TaskCount(
    const std::map<std::string, std::string>& keys, const std::string& mode, const RoomRules& rules)
{
    if (mode == "by_keys") {
        int objects = 0;
        for (size_t g = 0; keys.count(kObjects + "/group" + std::to_string(g) + "/@title"); ++g)
            objects += std::atoi(Get(keys, kObjects + "/group" + std::to_string(g) + "/@num").c_str());
        return {objects, rules.min_by_keys};
    }
    const int num = std::atoi(Get(keys, kObjects + "/@num").c_str());
    if (mode == "by_title")
        return {num, rules.min_by_title};
    if (mode == "by_image")
        return {num, rules.min_by_image};
    if (mode == "search_pairs")
        return {num, rules.min_pairs};
    return {0, 0};
}

// The field a level shows above the panel: its first window, cut at the panel's top.
std::pair<int, int> FieldSize(const std::map<std::string, std::string>& keys, float panel_top)
{
    float x = 0.0f, y = 0.0f, w = 800.0f, h = 600.0f;
    if (std::sscanf(Get(keys, "level/window0/@position").c_str(), "%f ; %f", &x, &y) != 2)
        x = y = 0.0f;
    if (std::sscanf(Get(keys, "level/window0/@dimensions").c_str(), "%f ; %f", &w, &h) != 2)
        w = 800.0f, h = 600.0f;
    return {static_cast<int>(w), static_cast<int>(std::min(h, std::max(0.0f, panel_top - y)))};
}

// Each room's things suit it: every object standing in its searched picture carries the key named
// after the room's backdrop, and every free place asks for that key, so that the filling draws
// there only what carries it.
void CheckRoomKinds(const std::string& dat, const std::string& backdrop, const logic::LevelMarking& layout,
    const std::map<std::string, StandingPicture>& pictures, std::vector<Finding>& findings)
{
    if (backdrop.empty())
        return;
    std::set<std::string> strangers;
    size_t open_places = 0;
    for (const logic::Place& place : layout.m_places) {
        if (place.m_presentations.empty() || place.m_presentations[0].m_plane != 0)
            continue;
        if (place.m_obj_name.empty()) {
            open_places += place.m_keys.contains(backdrop) ? 0 : 1;
            continue;
        }
        const auto picture = pictures.find(place.m_obj_name);
        if (picture == pictures.end() || picture->second.group == "Backdrops")
            continue;
        if (!picture->second.keys.count(backdrop))
            strangers.insert(place.m_obj_name);
    }
    if (!strangers.empty()) {
        std::string listed;
        for (auto name = strangers.begin(); name != strangers.end() && std::distance(strangers.begin(), name) < 6;
             ++name)
            listed += (listed.empty() ? "\"" : ", \"") + *name + "\"";
        if (strangers.size() > 6)
            listed += ", ...";
        findings.push_back({dat, "plane 0",
            std::to_string(strangers.size()) + " kind(s) standing there carry no key \"" + backdrop + "\" (" + listed
                + "): they do not suit the room"});
    }
    if (open_places > 0)
        findings.push_back({dat, "plane 0",
            std::to_string(open_places) + " free place(s) ask for no key \"" + backdrop
                + "\": the filling draws the things of any room there"});
}

} // namespace

std::vector<Finding> CheckRoomRules(
    const fs::path& data, const std::vector<std::string>& levels, const RoomRules& rules)
{
    std::vector<Finding> findings;
    std::vector<Finding> unread;
    const std::map<std::string, StandingPicture> pictures = ReadStandingPictures(data, unread);
    const std::map<std::string, PictureMask> masks = ReadPictureMasks(data, pictures);
    std::string skin_error;
    float panel_top = 600.0f, panel_x = 0.0f;
    const auto skin = ReadLevelKeys(data / "skin_en.xml", skin_error);
    if (std::sscanf(Get(skin, "game/interface/@position").c_str(), "%f ; %f", &panel_x, &panel_top) != 2)
        panel_top = 600.0f;

    std::vector<Room> rooms;
    for (const std::string& level : levels) {
        const std::string xml = "logic/levels/" + level + ".xml", dat = "logic/levels/" + level + ".dat";
        std::string error;
        const auto keys = ReadLevelKeys(data / xml, error);
        logic::LevelMarking layout;
        try {
            tovak::io::IFStream stream((data / dat).string().c_str());
            layout.read_places(stream);
        } catch (const std::exception&) {
            continue; // the level rules tell why
        }
        if (!error.empty())
            continue;
        const std::string mode = Get(keys, "level/play_params/@play_mode");
        const auto [asked, least] = TaskCount(keys, mode, rules);
        if (asked < least)
            findings.push_back({xml, kObjects,
                "asks for " + std::to_string(asked) + " object(s), fewer than the " + std::to_string(least) + " of a "
                    + mode + " search of the genre"});

        const auto [field_w, field_h] = FieldSize(keys, panel_top);
        std::vector<unsigned char> covered(static_cast<size_t>(std::max(0, field_w) * std::max(0, field_h)), 0);
        const auto is_task = AskedFor(keys, mode);
        const bool differences = mode == "search_differences";
        std::set<std::string> kinds;
        std::vector<float> clutter;
        std::vector<const logic::Place*> wanted;
        Room room{level, dat, {}};
        std::string backdrop;
        for (const logic::Place& place : layout.m_places) {
            if (place.m_presentations.empty() || place.m_presentations[0].m_plane != 0)
                continue;
            const logic::Presentation& at = place.m_presentations[0];
            if (place.m_obj_name.empty()) {
                room.spots.emplace_back(place.m_obj_name, at);
                wanted.push_back(&place);
                continue;
            }
            const auto picture = pictures.find(place.m_obj_name);
            if (picture != pictures.end() && picture->second.group == "Backdrops") {
                backdrop = place.m_obj_name;
                continue;
            }
            room.spots.emplace_back(place.m_obj_name, at);
            kinds.insert(place.m_obj_name);
            const auto mask = masks.find(place.m_obj_name);
            if (picture == pictures.end() || mask == masks.end())
                continue;
            const DrawnMap map = MapOf(at, picture->second);
            Cover(mask->second, map, field_w, field_h, covered);
            if (!differences && is_task(picture->second))
                wanted.push_back(&place);
            else
                clutter.push_back(mask->second.Size() * map.Scale());
        }
        rooms.push_back(room);
        CheckRoomKinds(dat, backdrop, layout, pictures, findings);

        const size_t field = covered.size();
        const size_t drawn = static_cast<size_t>(std::count(covered.begin(), covered.end(), 1));
        if (field == 0 || static_cast<float>(drawn) < rules.min_coverage * static_cast<float>(field))
            findings.push_back({dat, "plane 0",
                "its objects cover " + Whole(field ? 100.0f * static_cast<float>(drawn) / static_cast<float>(field) : 0)
                    + "% of the " + std::to_string(field_w) + " x " + std::to_string(field_h)
                    + " field above the panel, less than " + Whole(100.0f * rules.min_coverage)
                    + "%: the room stands bare"});
        if (kinds.size() < rules.min_drawn_kinds)
            findings.push_back({dat, "plane 0",
                std::to_string(kinds.size()) + " kind(s) of object drawn for certain, fewer than "
                    + std::to_string(rules.min_drawn_kinds)});
        if (differences)
            continue;

        // A wanted object drawn much larger or smaller than the clutter is found at a glance, or
        // not at all. On a free place, whatever the filling draws there: the spares' median.
        const float median = Median(clutter);
        std::vector<std::string> odd;
        for (const logic::Place* place : wanted) {
            const logic::Presentation& at = place->m_presentations[0];
            std::vector<float> sizes;
            for (const auto& [name, picture] : pictures) {
                const bool here = place->m_obj_name.empty() ? FitsFreePlace(picture, place->m_keys.keys())
                                                            : name == place->m_obj_name;
                const auto mask = masks.find(name);
                if (here && mask != masks.end())
                    sizes.push_back(mask->second.Size() * MapOf(at, picture).Scale());
            }
            const float size = Median(sizes);
            if (sizes.empty() || median <= 0.0f
                || (size <= median * rules.max_size_ratio && size * rules.max_size_ratio >= median))
                continue;
            odd.push_back((place->m_obj_name.empty() ? "a free place" : "\"" + place->m_obj_name + "\"") + " at ("
                + Whole(at.m_point.x) + ", " + Whole(at.m_point.y) + ") draws " + Whole(size));
        }
        if (!odd.empty()) {
            std::string listed;
            for (size_t i = 0; i < odd.size() && i < 3; ++i)
                listed += (i ? "; " : "") + odd[i];
            findings.push_back({dat, "plane 0",
                std::to_string(odd.size()) + " of the " + std::to_string(wanted.size())
                    + " place(s) for wanted objects draw them beyond " + Whole(100.0f * (rules.max_size_ratio - 1.0f))
                    + "% off the clutter's median size " + Whole(median) + " (" + listed
                    + "): they stand out or vanish"});
        }
    }

    // Rooms standing the same things on the same spots show one arrangement under another
    // backdrop.
    auto same = [&rules](const auto& a, const auto& b) {
        return a.first == b.first && std::fabs(a.second.m_point.x - b.second.m_point.x) <= rules.same_spot
            && std::fabs(a.second.m_point.y - b.second.m_point.y) <= rules.same_spot;
    };
    for (size_t j = 1; j < rooms.size(); ++j)
        for (size_t i = 0; i < j; ++i) {
            const Room& a = rooms[i];
            const Room& b = rooms[j];
            if (a.spots.empty() || b.spots.empty())
                continue;
            size_t shared = 0;
            for (const auto& spot : b.spots)
                shared += std::any_of(a.spots.begin(), a.spots.end(), [&](const auto& s) { return same(spot, s); });
            const size_t least = std::min(a.spots.size(), b.spots.size());
            if (static_cast<float>(shared) > rules.max_shared * static_cast<float>(least))
                findings.push_back({b.dat, "plane 0",
                    std::to_string(shared) + " of its " + std::to_string(b.spots.size()) + " places stand what "
                        + a.name + " stands there: the rooms share their arrangement"});
        }
    return findings;
}

} // namespace datalint
