// The check that each level of the campaign gives the player something to search: what its level
// file asks for against what its placement file and the catalogue offer.
#include "engine/resources/XMLElement.h"
#include "engine/resources/XMLParser.h"
#include "library/FileStreams.h"
#include "logic/LevelMarking.h"
#include "platform/CodePage.h"
#include "tools/datagen/lint/DataLint.h"

#include <cstdlib>
#include <exception>
#include <set>

namespace datalint {

namespace fs = std::filesystem;

namespace {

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

// How many of key + "0", key + "1", ... there are.
size_t CountList(const std::map<std::string, std::string>& keys, const std::string& prefix, const std::string& suffix)
{
    size_t n = 0;
    while (keys.count(prefix + std::to_string(n) + suffix))
        ++n;
    return n;
}

} // namespace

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
                if (picture.randomable)
                    kinds.insert(name);

        if (mode == "search_differences") {
            const int differences = std::atoi(Get(keys, kObjects + "/@num").c_str());
            if (differences < static_cast<int>(rules.min_differences))
                findings.push_back({xml, kObjects + "/@num",
                    std::to_string(differences) + " difference(s), fewer than "
                        + std::to_string(rules.min_differences)});
            continue;
        }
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
            const size_t candidates = CountList(keys, kObjects + "/@obj", "");
            const int num = std::atoi(Get(keys, kObjects + "/@num").c_str());
            if (static_cast<int>(candidates) <= num)
                findings.push_back({xml, kObjects + "/@num",
                    "asks for " + std::to_string(num) + " of " + std::to_string(candidates)
                        + " candidate(s): every start gives the same list"});
        }
    }
    return findings;
}

} // namespace datalint
