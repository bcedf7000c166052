// The check that each level of the campaign gives the player something to search: what its level
// file asks for against what its placement file and the catalogue offer.
#include "engine/resources/XMLElement.h"
#include "engine/resources/XMLParser.h"
#include "library/FileStreams.h"
#include "logic/LevelMarking.h"
#include "platform/CodePage.h"
#include "tools/datagen/lint/DataLint.h"
#include "tools/datagen/lint/TaskSurroundings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <set>

namespace datalint {

namespace fs = std::filesystem;

// The level file's values under "section/tag/@attribute" (the root's name left out).
std::map<std::string, std::string> ReadLevelKeys(const fs::path& file, std::string& error)
{
    std::map<std::string, std::string> keys;
    Engine::XMLParser parser;
    if (!parser.OpenFile(file.string())) {
        error = platform::WideToUtf8(parser.GetErrorText());
        return keys;
    }
    Engine::XMLElement e;
    while (parser.NextElement(&e)) {
        if (e.mType != Engine::XMLElement::TYPE_START)
            continue;
        std::string section = platform::WideToUtf8(e.mSection);
        section = section.find('/') == std::string::npos ? "" : section.substr(section.find('/') + 1);
        const std::string path = (section.empty() ? "" : section + "/") + platform::WideToUtf8(e.mValue);
        for (const auto& [name, value] : e.mAttributes)
            keys[path + "/@" + platform::WideToUtf8(name)] = platform::WideToUtf8(value);
    }
    if (parser.HasFailed())
        error = platform::WideToUtf8(parser.GetErrorText());
    return keys;
}

std::string Get(const std::map<std::string, std::string>& keys, const std::string& key)
{
    auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
}

namespace {

// The first window's dimensions: the picture a differences level shows twice.
std::pair<float, float> PictureSize(const std::map<std::string, std::string>& keys)
{
    float w = 0.0f, h = 0.0f;
    if (std::sscanf(Get(keys, "level/window0/@dimensions").c_str(), "%f ; %f", &w, &h) != 2)
        w = h = 0.0f;
    return {w, h};
}

// What a difference does to the picture it stands in: stands there alone, changes the scenery
// it stands on (as good as at its point), or is turned or scaled by its place.
std::string DifferenceKind(
    const tovak::brakken::logic::Place& difference, const std::vector<const tovak::brakken::logic::Place*>& scenery)
{
    const auto& at = difference.m_presentations[0];
    if (at.m_params.m_angle != 0.0f)
        return "turned";
    if (at.m_params.m_scale != 1.0f)
        return "scaled";
    for (const auto* place : scenery) {
        const auto& other = place->m_presentations[0];
        if (other.m_plane == at.m_plane && std::fabs(other.m_point.x - at.m_point.x) <= 2.0f
            && std::fabs(other.m_point.y - at.m_point.y) <= 2.0f)
            return "changed";
    }
    return "added";
}

// The differences a level's start makes: the filled places whose object may differ (taken by a
// click, no item), chosen among the filled places in order, each with the chance of those still
// needed among those still to come. Every one is made at each start only when there are as many
// as asked and none comes before a place of scenery; a free place is filled at random.
void CheckDifferences(const std::string& dat, const tovak::brakken::logic::LevelMarking& layout,
    const std::map<std::string, StandingPicture>& pictures, int num, std::pair<float, float> picture,
    const LevelRules& rules, std::vector<Finding>& findings)
{
    namespace logic = tovak::brakken::logic;
    std::vector<const logic::Place*> differences, scenery;
    bool free_place = false, scenery_after = false;
    for (const logic::Place& place : layout.m_places) {
        if (place.m_presentations.empty())
            continue;
        if (place.m_obj_name.empty()) {
            free_place = true;
            continue;
        }
        const auto found = pictures.find(place.m_obj_name);
        if (found == pictures.end())
            continue; // the start places nothing for it
        if (found->second.takeable && !found->second.item) {
            differences.push_back(&place);
        } else {
            if (!differences.empty() && !scenery_after)
                findings.push_back({dat, "place \"" + place.m_obj_name + "\"",
                    "scenery after a difference: the start may pass over a difference and make this one fewer"});
            scenery_after = scenery_after || !differences.empty();
            scenery.push_back(&place);
        }
    }
    if (free_place)
        findings.push_back(
            {dat, "free place", "a free place is filled at random: the differences are not the ones laid out"});
    if (static_cast<int>(differences.size()) != num) {
        findings.push_back({dat, "plane 0",
            std::to_string(differences.size()) + " object(s) that may differ, for " + std::to_string(num)
                + " difference(s) asked: each start makes other ones"});
        return;
    }
    std::set<std::string> kinds;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const logic::Place* difference : differences) {
        kinds.insert(DifferenceKind(*difference, scenery));
        const auto& point = difference->m_presentations[0].m_point;
        x0 = std::min(x0, point.x);
        x1 = std::max(x1, point.x);
        y0 = std::min(y0, point.y);
        y1 = std::max(y1, point.y);
    }
    if (kinds.size() < rules.min_difference_kinds)
        findings.push_back({dat, "plane 0",
            std::to_string(kinds.size()) + " kind(s) of difference, fewer than "
                + std::to_string(rules.min_difference_kinds)});
    if (x1 - x0 < rules.min_difference_spread * picture.first || y1 - y0 < rules.min_difference_spread * picture.second)
        findings.push_back({dat, "plane 0",
            "the differences lie within " + std::to_string(static_cast<int>(x1 - x0)) + " x "
                + std::to_string(static_cast<int>(y1 - y0)) + " of the "
                + std::to_string(static_cast<int>(picture.first)) + " x "
                + std::to_string(static_cast<int>(picture.second)) + " picture: they are not spread over it"});
}

// Whether the filling may draw the object into one of the level's free places.
bool FitsAFreePlace(const StandingPicture& picture, const tovak::brakken::logic::LevelMarking& layout)
{
    for (const auto& place : layout.m_places)
        if (place.m_obj_name.empty() && FitsFreePlace(picture, place.m_keys.keys()))
            return true;
    return false;
}

// By title, by image and in pairs, a level asks for every object its list names, the same at
// each start; what varies are the further tasks, up to "num", drawn from the spare objects (the
// randomable ones that are no items and carry the keys a free place asks for, neither named by
// the list nor standing on the level) into its free places: one place each, two for a pair. The start varies only when
// there are more candidates (titles, or pictures by image) than further tasks, and places for them.
void CheckFurtherTasks(const std::string& xml, const std::map<std::string, std::string>& keys,
    const tovak::brakken::logic::LevelMarking& layout, const std::map<std::string, StandingPicture>& pictures,
    const std::string& mode, std::vector<Finding>& findings)
{
    const std::string kObjects = "level/play_params/necessary_objects";
    const bool by_image = mode == "by_image";
    std::set<std::string> listed;
    for (size_t n = 0; keys.count(kObjects + "/@obj" + std::to_string(n)); ++n)
        listed.insert(Get(keys, kObjects + "/@obj" + std::to_string(n)));
    const int further = std::atoi(Get(keys, kObjects + "/@num").c_str()) - static_cast<int>(listed.size());
    if (further <= 0) {
        findings.push_back({xml, kObjects + "/@num",
            "asks for no task beyond the " + std::to_string(listed.size())
                + " its list names: every start gives the same list"});
        return;
    }
    std::set<std::string> standing;
    size_t free_places = 0;
    for (const auto& place : layout.m_places) {
        if (place.m_obj_name.empty())
            ++free_places;
        else
            standing.insert(place.m_obj_name);
    }
    std::set<std::string> candidates;
    for (const auto& [name, picture] : pictures) {
        const std::string task = by_image ? picture.file_name : picture.title;
        if (FitsAFreePlace(picture, layout) && !standing.count(name) && !task.empty() && !listed.count(task))
            candidates.insert(task);
    }
    const size_t per_task = mode == "search_pairs" ? 2 : 1;
    if (candidates.size() <= static_cast<size_t>(further))
        findings.push_back({xml, kObjects + "/@num",
            "draws " + std::to_string(further) + " further task(s) from " + std::to_string(candidates.size())
                + " candidate(s): every start gives the same list"});
    else if (free_places < per_task * static_cast<size_t>(further))
        findings.push_back({xml, kObjects + "/@num",
            "draws " + std::to_string(further) + " further task(s) into " + std::to_string(free_places)
                + " free place(s): the list comes out shorter"});
}

// A search by image whose list shows icons or parts draws every task from the picture of the
// presentation's name in the representations' folder: a task without one shows nothing in the
// list and cannot be found by looking. Those it may ask for are the ones its list names and the
// spare ones its further tasks are drawn from.
void CheckTaskPictures(const fs::path& data, const std::string& xml, const std::map<std::string, std::string>& keys,
    const tovak::brakken::logic::LevelMarking& layout, const std::map<std::string, StandingPicture>& pictures,
    std::vector<Finding>& findings)
{
    const std::string type = Get(keys, "level/play_params/@image_type");
    const char* folder = type == "icon" ? "gui/objects/representations/icons/"
        : type == "part"                ? "gui/objects/representations/parts/"
                                        : nullptr;
    if (folder == nullptr)
        return;
    const std::string kObjects = "level/play_params/necessary_objects";
    std::set<std::string> asked;
    for (size_t n = 0; keys.count(kObjects + "/@obj" + std::to_string(n)); ++n)
        asked.insert(Get(keys, kObjects + "/@obj" + std::to_string(n)));
    std::set<std::string> standing;
    for (const auto& place : layout.m_places)
        standing.insert(place.m_obj_name);
    for (const auto& [name, picture] : pictures)
        if (FitsAFreePlace(picture, layout) && !standing.count(name) && !picture.file_name.empty())
            asked.insert(picture.file_name);
    for (const std::string& name : asked) {
        const std::string file = folder + name;
        if (!fs::is_regular_file(data / (file + ".png")) && !fs::is_regular_file(data / (file + ".jpg")))
            findings.push_back({xml, "level/play_params/@image_type",
                "no picture " + file + " for the task \"" + name + "\": the list shows nothing for it"});
    }
}

} // namespace

// Whether the level's list may ask for the object: by its key in a search by keys, else by the
// title (or by image, the picture) the list names.
std::function<bool(const StandingPicture&)> AskedFor(
    const std::map<std::string, std::string>& keys, const std::string& mode)
{
    const std::string kObjects = "level/play_params/necessary_objects";
    std::set<std::string> asked;
    if (mode == "by_keys") {
        for (size_t g = 0; keys.count(kObjects + "/group" + std::to_string(g) + "/@key0"); ++g)
            asked.insert(Get(keys, kObjects + "/group" + std::to_string(g) + "/@key0"));
        return [asked](const StandingPicture& picture) { return asked.count(picture.key) != 0; };
    }
    for (size_t n = 0; keys.count(kObjects + "/@obj" + std::to_string(n)); ++n)
        asked.insert(Get(keys, kObjects + "/@obj" + std::to_string(n)));
    if (mode == "by_image")
        return [asked](const StandingPicture& picture) { return asked.count(picture.file_name) != 0; };
    return [asked](const StandingPicture& picture) { return asked.count(picture.title) != 0; };
}

std::vector<Finding> CheckLevelRules(
    const fs::path& data, const std::vector<std::string>& levels, const LevelRules& rules)
{
    namespace logic = tovak::brakken::logic;
    std::vector<Finding> findings;
    std::vector<Finding> unread;
    const std::map<std::string, StandingPicture> pictures = ReadStandingPictures(data, unread);
    std::map<std::string, std::string> rooms; // backdrop -> the first level standing in it
    const std::string kObjects = "level/play_params/necessary_objects";
    for (const std::string& level : levels) {
        const std::string xml = "logic/levels/" + level + ".xml", dat = "logic/levels/" + level + ".dat";
        std::string error;
        const std::map<std::string, std::string> keys = ReadLevelKeys(data / xml, error);
        if (!error.empty()) {
            findings.push_back({xml, "", "cannot be read: " + error});
            continue;
        }
        logic::LevelMarking layout;
        try {
            tovak::io::IFStream stream((data / dat).string().c_str());
            layout.read_places(stream);
        } catch (const std::exception& failure) {
            findings.push_back({dat, "", std::string("cannot be read: ") + failure.what()});
            continue;
        }
        const std::string mode = Get(keys, "level/play_params/@play_mode");
        // What stands in the searched picture: plane 0 without its backdrop.
        size_t objects = 0;
        bool free_places = false;
        std::set<std::string> kinds;
        for (const logic::Place& place : layout.m_places) {
            if (place.m_presentations.empty() || place.m_presentations[0].m_plane != 0)
                continue;
            const auto picture = pictures.find(place.m_obj_name);
            if (picture != pictures.end() && picture->second.group == "Backdrops") {
                const auto [room, first] = rooms.emplace(place.m_obj_name, level);
                if (!first)
                    findings.push_back({dat, "backdrop \"" + place.m_obj_name + "\"",
                        "the room of " + room->second + " again: each level has a room of its own"});
                continue;
            }
            ++objects;
            if (place.m_obj_name.empty())
                free_places = true;
            else
                kinds.insert(place.m_obj_name);
        }
        if (free_places)
            for (const auto& [name, picture] : pictures)
                if (FitsAFreePlace(picture, layout))
                    kinds.insert(name);

        if (mode == "search_differences") {
            const int differences = std::atoi(Get(keys, kObjects + "/@num").c_str());
            if (differences < static_cast<int>(rules.min_differences))
                findings.push_back({xml, kObjects + "/@num",
                    std::to_string(differences) + " difference(s), fewer than "
                        + std::to_string(rules.min_differences)});
            else
                CheckDifferences(dat, layout, pictures, differences, PictureSize(keys), rules, findings);
            continue;
        }
        CheckTaskSurroundings(dat, layout, pictures, AskedFor(keys, mode), rules, findings);
        if (objects < rules.min_objects)
            findings.push_back({dat, "plane 0",
                std::to_string(objects) + " placed object(s), fewer than " + std::to_string(rules.min_objects)});
        if (kinds.size() < rules.min_kinds)
            findings.push_back({dat, "plane 0",
                std::to_string(kinds.size()) + " kind(s) of object, fewer than " + std::to_string(rules.min_kinds)});
        if (mode == "by_keys") {
            for (size_t g = 0; keys.count(kObjects + "/group" + std::to_string(g) + "/@key0"); ++g) {
                const std::string group = kObjects + "/group" + std::to_string(g);
                const std::string key = Get(keys, group + "/@key0");
                size_t candidates = 0;
                for (const auto& [name, picture] : pictures)
                    candidates += picture.key == key && kinds.count(name) ? 1 : 0;
                const int num = std::atoi(Get(keys, group + "/@num").c_str());
                if (static_cast<int>(candidates) <= num)
                    findings.push_back({xml, group + "/@num",
                        "asks for " + std::to_string(num) + " of the " + std::to_string(candidates)
                            + " object(s) carrying \"" + key + "\": every start gives the same list"});
            }
        } else if (mode == "by_title" || mode == "by_image" || mode == "search_pairs") {
            CheckFurtherTasks(xml, keys, layout, pictures, mode, findings);
        }
        if (mode == "by_image")
            CheckTaskPictures(data, xml, keys, layout, pictures, findings);
    }
    return findings;
}

} // namespace datalint
