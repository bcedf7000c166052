/*
 * Turns a level file and an optional placement file into the layout of one hidden-object level,
 * and fills that layout for each start. load_level empties the old layout and calls load, which
 * reads the level file, replaces the draw levels of its object states by ranks, lets read_places
 * bring in the places and adjust those ranks, and has check_layout refuse unusable values. Reading
 * the level file appends to the member lists, so they must be empty when load runs. auto_marking
 * and can_fill then work on copies of the places, so one loaded level can be filled repeatedly.
 */
#include "logic/LevelMarking.h"

#include "library/IStream.h"
#include "logic/DynamicObjData.h"
#include "logic/Game.h"
#include "logic/LevelDocument.h"
#include "logic/LevelFiles.h"
#include "logic/LevelLoadError.h"
#include "logic/PointText.h"
#include "logic/TasksListTitles.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <numeric>
#include <sstream>

namespace tovak::brakken::logic {

namespace {

constexpr const char* kLoad = "tovak::brakken::logic::LevelMarking::load";

// str_to_point yields integers, so positions in the level file are whole numbers although a
// Presentation keeps them as floats.
math::Point2<float> point_at(const LevelDocument& document, const std::string& key)
{
    const math::Point2<int> point = str_to_point(document.get_string(key));
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

// The catalogue's dynamic records hold the state presentations of the level being read: the
// creator's presentation reader appends them state by state, so each read starts them empty and a
// restarted level lists each state once, as its first start did.
void forget_level_states(const ObjsDataManager& objects)
{
    for (const auto& entry : objects.data().objects) {
        if (auto* dynamic = dynamic_cast<DynamicObjData*>(entry.second.get()))
            dynamic->m_presentations.clear();
    }
}

// Keeps what follows the last slash or backslash: "levels/attic" gives "attic", and a name without
// a separator comes back whole. load needs this because the music and ambient files lie in folders
// of their own.
std::string base_name(const std::string& name)
{
    const size_t separator = name.find_last_of("/\\");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

} // namespace

// Leaves m_name, m_play_params and m_xml_levels alone: load_level sets the first anew, load the
// other two.
void LevelMarking::reset()
{
    m_windows.clear();
    m_planes.clear();
    m_places.clear();
    m_objs.clear();
    m_music.clear();
    m_ambient.clear();
}

// The reset matters twice: read_level_file only appends, and a level without a placement file
// would otherwise keep the places of the level before. The name must be set before load, which
// derives both file paths from it.
void LevelMarking::load_level(Game& game, const std::string& name, bool check_names)
{
    reset();
    m_name = name;
    load(game, check_names);
}

void LevelMarking::load(Game& game, bool check_names)
{
    const std::string level_path = level_file_path();
    forget_level_states(game.objs_data());
    LevelDocument document;
    std::string error;
    if (!game.level_files().load_document(level_path, document, error)) {
        // A failure without a text is reported as a file that could not be opened; one with a text
        // keeps it.
        if (error.empty())
            throw_level_error(kLoad, "Could not open: " + level_path, level_path);
        throw_level_error(kLoad, error, level_path);
    }
    // A LevelLoadError passes through unchanged, as its text already names the file. Other
    // standard exceptions are wrapped, so the caller sees one type with the path in it.
    try {
        read_level_file(game, document);
    } catch (const LevelLoadError&) {
        throw;
    } catch (const std::exception& failure) {
        throw_level_error(kLoad, failure.what(), level_path);
    }
    // Saved before rank_levels overwrites the levels. read_places compares these raw values with
    // the copy stored in the placement file to learn whether the level file has changed since, and
    // ranks would not match that copy.
    m_xml_levels = collect_levels();
    rank_levels();
    const std::string base = base_name(m_name);
    m_music = "data/music/" + base + ".txt";
    m_ambient = "data/sound/game/amb/" + base + ".xml";

    const std::string places_path = places_file_path();
    if (game.level_files().exists(places_path)) {
        std::string bytes;
        if (!game.level_files().read_bytes(places_path, bytes))
            throw_level_error(kLoad, "Could not read: " + places_path, places_path);
        try {
            std::stringbuf buffer(bytes, std::ios::in);
            io::IStream stream(&buffer);
            stream.set_name(places_path);
            // Makes read failures throw, so the quiet early returns in read_places cannot pass off
            // a cut-short file as one with fewer places.
            stream.exceptions(io::state_bad | io::state_fail | io::state_object_lost);
            stream.read_header();
            read_places(stream);
        } catch (const LevelLoadError&) {
            throw;
        } catch (const std::exception& failure) {
            throw_level_error(kLoad, failure.what(), places_path);
        }
    }
    // Has to follow both files, since the places are checked against the planes that the level
    // file declares.
    check_layout();

    if (check_names) {
        for (Place& place : m_places) {
            // Only the name goes; the place stays in the list. fill still receives it, while
            // auto_marking without requirements passes over it.
            if (!place.m_obj_name.empty() && !game.objs_data().obj_data_exist(place.m_obj_name))
                place.m_obj_name.clear();
        }
    }
}

// Numbered nodes are read from 0 up to the first gap: with window0 and window2 present, only
// window0 counts. Play parameters come first because the number of pictures decides how often each
// object is recorded. The order in which records are appended is also the order of the levels in
// collect_levels and in stored placement files, so changing it would assign stored levels to the
// wrong states.
void LevelMarking::read_level_file(Game& game, const LevelDocument& document)
{
    const std::string level_path = level_file_path();
    m_play_params.load(game.objs_data(), document, "level/play_params");

    for (size_t i = 0;; ++i) {
        const std::string window = "level/window" + std::to_string(i);
        if (!document.value_exist(window + "/@position") || !document.value_exist(window + "/@dimensions"))
            break;
        const math::Point2<int> position = str_to_point(document.get_string(window + "/@position"));
        const math::Point2<int> size = str_to_point(document.get_string(window + "/@dimensions"));
        m_windows.push_back({position.x, position.y, size.x, size.y});
    }
    for (size_t j = 0;; ++j) {
        const std::string key = "level/plane" + std::to_string(j) + "/@dimensions";
        if (!document.value_exist(key))
            break;
        const math::Point2<int> size = str_to_point(document.get_string(key));
        m_planes.push_back({size.x, size.y});
    }

    const auto& read_obj = game.dyn_obj_reader();
    const auto& read_presentation = game.presentation_reader();
    const int32_t pictures = m_play_params.num_pictures();
    // Dynamic objects are recorded picture by picture: two pictures and two nodes give both
    // objects for window 0, then both for window 1.
    for (int32_t picture = 0; picture < pictures; ++picture) {
        for (size_t s = 0;; ++s) {
            const std::string node = "level/dyn_obj" + std::to_string(s);
            if (!document.value_exist(node + "/@id"))
                break;
            DynObjPlacement record;
            record.m_id = document.get_string(node + "/@id");
            record.m_name = read_obj(level_path, node);
            // The id has shown that the node exists, so a missing name is an error here. In the
            // loop over plain objects below, an empty name simply ends the list.
            if (record.m_name.empty())
                throw_level_error(kLoad, "The dynamic object " + record.m_id + " has no catalogue name", level_path);
            record.m_locked = document.get_bool(node + "/@locked", false);
            record.m_key_name = document.get_string(node + "/@key_name");
            // A mini game counts only with both its type and its id; otherwise both fields keep
            // their defaults.
            if (document.value_exist(node + "/mini_game/@type") && document.value_exist(node + "/mini_game/@id")) {
                record.m_mini_game_type = document.get_string(node + "/mini_game/@type");
                record.m_mini_game_id = document.get_string(node + "/mini_game/@id");
            }
            for (size_t m = 0;; ++m) {
                const std::string state = node + "/state" + std::to_string(m);
                // A state lacking one of these four values ends the list, and later states are not
                // read. If state1 has no position, the object keeps state0 alone, whatever
                // follows.
                if (!document.value_exist(state + "/presentation/@file_name")
                    || !document.value_exist(state + "/@plane_index") || !document.value_exist(state + "/@position")
                    || !document.value_exist(state + "/@level"))
                    break;
                // Called for its effect on the catalogue record, to which the reader appends this
                // state; the name stored below comes straight from the document.
                read_presentation(record.m_name, level_path, state + "/presentation");
                DynObjState entry;
                entry.m_presentation_name = document.get_string(state + "/presentation/@file_name");
                entry.m_presentation = Presentation(picture, document.get_int(state + "/@plane_index", 0),
                    point_at(document, state + "/@position"), document.get_int(state + "/@level", 0), true);
                entry.m_separate_window = document.get_bool(state + "/@separate_window", false);
                record.m_states.push_back(entry);
            }
            if (record.m_states.empty())
                throw_level_error(kLoad, "The dynamic object " + record.m_id + " has no states", level_path);
            m_objs.push_back(std::move(record));
        }
    }

    for (size_t k = 0;; ++k) {
        const std::string node = "level/obj" + std::to_string(k);
        const std::string name = read_obj(level_path, node);
        if (name.empty())
            break;
        const uint32_t plane = document.get_uint(node + "/@plane_index", 0);
        Presentation presentation(0, static_cast<int32_t>(plane), point_at(document, node + "/@position"),
            document.get_int(node + "/@level", 0), true);
        const std::string presentation_name = read_presentation(name, level_path, node + "/presentation");
        // The node is read once and its presentation reused, so the copies differ only in their
        // window. With two pictures, obj0 gives one record for window 0 and one for window 1
        // before obj1 is read.
        for (int32_t picture = 0; picture < pictures; ++picture) {
            DynObjPlacement record;
            record.m_name = name;
            presentation.set_window(picture);
            record.m_states.push_back({presentation_name, presentation, false});
            m_objs.push_back(std::move(record));
        }
    }
}

// Replaces each level by its position in ascending order, which makes the levels distinct and
// counts them from 0. Levels 50, 10, 50 sort as indices 1, 0, 2 and become 1, 0, 2; the stable
// sort keeps the two equal ones in record order.
void LevelMarking::rank_levels()
{
    std::vector<int32_t> levels = collect_levels();
    std::vector<size_t> order(levels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return levels[a] < levels[b]; });
    std::vector<int32_t> ranks(levels.size());
    // order leads from rank to state; ranks is its inverse, because apply_levels expects its
    // values state by state.
    for (size_t rank = 0; rank < order.size(); ++rank)
        ranks[order[rank]] = static_cast<int32_t>(rank);
    apply_levels(ranks);
}

std::vector<int32_t> LevelMarking::collect_levels() const
{
    std::vector<int32_t> levels;
    for (const DynObjPlacement& record : m_objs) {
        for (const DynObjState& state : record.m_states)
            levels.push_back(state.m_presentation.m_level);
    }
    return levels;
}

bool LevelMarking::apply_levels(const std::vector<int32_t>& levels)
{
    // Tested before the first write, so a wrong count changes nothing and the index below stays in
    // range. The loops must visit the states in the same order as collect_levels.
    if (levels.size() != collect_levels().size())
        return false;
    size_t next = 0;
    for (DynObjPlacement& record : m_objs) {
        for (DynObjState& state : record.m_states)
            state.m_presentation.m_level = levels[next++];
    }
    return true;
}

void LevelMarking::check_layout() const
{
    const std::string level_path = level_file_path();
    const size_t pictures = static_cast<size_t>(m_play_params.num_pictures());
    // One picture tolerates spare windows, two pictures need exactly two: three windows pass with
    // one picture and are refused with two.
    if (m_windows.size() < pictures || (pictures == 2 && m_windows.size() != 2)) {
        throw_level_error(kLoad,
            "The level has " + std::to_string(m_windows.size()) + " windows where its play mode needs "
                + std::to_string(pictures),
            level_path);
    }
    // With three planes, 0 to 2 pass, while -1 and 3 are refused.
    const auto plane_known = [&](int32_t plane) { return plane >= 0 && static_cast<size_t>(plane) < m_planes.size(); };
    for (const DynObjPlacement& record : m_objs) {
        for (const DynObjState& state : record.m_states) {
            if (!plane_known(state.m_presentation.m_plane)) {
                throw_level_error(kLoad,
                    "The object " + record.m_name + " is on plane " + std::to_string(state.m_presentation.m_plane)
                        + " which the level lacks",
                    level_path);
            }
        }
    }
    const std::string places_path = places_file_path();
    size_t index = 0;
    for (const Place& place : m_places) {
        // Places are numbered from 0 in list order, which is their order in the placement file.
        const std::string which = "Place " + std::to_string(index++);
        if (place.m_presentations.empty())
            throw_level_error(kLoad, which + " has no presentations", places_path);
        if (!std::isfinite(place.m_shadow_offset.x) || !std::isfinite(place.m_shadow_offset.y))
            throw_level_error(kLoad, which + " has a shadow offset that is not a number", places_path);
        for (const Presentation& presentation : place.m_presentations) {
            if (!plane_known(presentation.m_plane)) {
                throw_level_error(kLoad,
                    which + " is on plane " + std::to_string(presentation.m_plane) + " which the level lacks",
                    places_path);
            }
            // The object's and the shadow's parameters must both be finite, down to each corner.
            // The test for a size above 0 after this loop covers the object only, so a shadow may
            // have size 0.
            for (const ObjDrawingParams* params : {&presentation.m_params, &presentation.m_shadow_params}) {
                bool finite = std::isfinite(presentation.m_point.x) && std::isfinite(presentation.m_point.y)
                    && std::isfinite(params->m_angle) && std::isfinite(params->m_scale)
                    && std::isfinite(params->m_anchor.x) && std::isfinite(params->m_anchor.y)
                    && std::isfinite(params->m_size.width) && std::isfinite(params->m_size.height);
                for (const auto& corner : params->m_corners)
                    finite = finite && std::isfinite(corner.x) && std::isfinite(corner.y);
                if (!finite)
                    throw_level_error(kLoad, which + " has a value that is not a number", places_path);
            }
            if (!(presentation.m_params.m_size.width > 0.0f) || !(presentation.m_params.m_size.height > 0.0f))
                throw_level_error(kLoad, which + " has a size that is not above 0", places_path);
        }
    }
}

// fill receives a copy it may consume, so m_places stays as loaded and each start begins from the
// same places.
AutoMarkingResult LevelMarking::auto_marking(Game& game) const
{
    std::vector<Place> places(m_places.begin(), m_places.end());
    boost::shared_ptr<NecessaryObjects> definition = m_play_params.necessary_objects();
    AutoMarkingResult result;
    if (definition) {
        result = definition->fill(game, std::move(places), m_play_params.random_filling_percentage());
    } else {
        // Without requirements the level plays what its designer placed, with no tasks.
        for (const Place& place : places) {
            if (!place.m_obj_name.empty())
                result.placements.push_back(ObjPlacement::from_place(place.m_obj_name, place, 0));
        }
    }
    // The branch without requirements makes no tasks list, and fill may return none; a new one is
    // put in so that the action can be set and the result has a list.
    if (!result.tasks_list)
        result.tasks_list = boost::make_shared<TasksListTitles>();
    result.tasks_list->set_necessary_action(m_play_params.necessary_action());
    return result;
}

// Without requirements there is nothing to miss, so the answer is true; otherwise the definition
// judges a copy of the places.
bool LevelMarking::can_fill(Game& game) const
{
    boost::shared_ptr<NecessaryObjects> definition = m_play_params.necessary_objects();
    if (!definition)
        return true;
    return definition->can_fill(game, std::vector<Place>(m_places.begin(), m_places.end()));
}

} // namespace tovak::brakken::logic
