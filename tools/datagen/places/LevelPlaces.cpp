// Writes the placement files of the sample levels beside the level files the generator made, with
// the level editor's own writer, so that they are read as the editor's files are.
//
//   level_places --data <build>/data
#include "logic/LevelMarking.h"
#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/SampleLevel.h"
#include "tools/datagen/Standing.h"
#include "tools/datagen/places/Arrangement.h"
#include "tools/datagen/places/Rooms.h"

#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace logic = tovak::brakken::logic;

namespace {

using namespace datagen::sample_level;

// The chest's states at the levels its level file gives them: the file keeps those levels, so
// that the ones written beside them apply while the level file is unchanged.
logic::DynObjPlacement Chest()
{
    logic::DynObjPlacement chest;
    chest.m_name = "chest";
    chest.m_id = kChestId;
    for (const ChestState& state : kChestStates) {
        chest.m_states.push_back({state.presentation,
            logic::Presentation(0, 0, {static_cast<float>(state.x), static_cast<float>(state.y)}, state.level, true),
            false});
    }
    return chest;
}

// A presentation in the form the level editor keeps, so that entering the editor and saving
// changes nothing: the size of the object's picture, its junction point as the anchor, and the
// corners of the picture at its own size.
logic::Presentation Standing(const std::string& object, int plane, tovak::math::Point2<float> point, int level)
{
    const std::optional<datagen::standing::Picture> picture = datagen::standing::Find(object);
    if (!picture)
        throw std::runtime_error("no picture size and junction for \"" + object + "\"");
    const float width = static_cast<float>(picture->width), height = static_cast<float>(picture->height);
    logic::Presentation at(0, plane, point, level, true);
    at.m_params.m_size = {width, height};
    at.m_params.m_anchor = {picture->junction_x / width, picture->junction_y / height};
    at.m_params.m_corners = logic::default_corners({width, height}, at.m_params.m_anchor);
    return at;
}

// A backdrop's place: the size of its plane, below every object.
logic::Place BackdropPlace(const Backdrop& backdrop)
{
    const float w = static_cast<float>(backdrop.width), h = static_cast<float>(backdrop.height);
    logic::Place place(Standing(backdrop.object, backdrop.plane, {w / 2, h / 2}, 0));
    place.m_obj_name = backdrop.object;
    return place;
}

// A thing of a room where it stands, turned and scaled by its place; what stands on the floor or
// a shelf casts a round shadow at its foot. A free place keeps the default form (the editor shows
// and fits nothing on it), turned and scaled alike, so that what the start draws there stands
// among the things at their size; it asks for the room's key, so that only the things suiting the
// room are drawn there.
logic::Place PiecePlace(const datagen::arrange::Piece& piece, int plane, int level, const std::string& room = {})
{
    const tovak::math::Point2<float> at{piece.x, piece.y};
    logic::Place place(piece.object.empty() ? logic::Presentation(0, plane, at, level, true)
                                            : Standing(piece.object, plane, at, level));
    place.m_obj_name = piece.object;
    if (piece.object.empty())
        place.m_keys.add(room);
    logic::Presentation& presentation = place.m_presentations[0];
    if (!presentation.m_params.set_angle(piece.angle) || !presentation.m_params.set_scale(piece.scale))
        throw std::runtime_error("cannot turn or scale the place of \"" + piece.object + "\"");
    if (!piece.hung && plane == 0) {
        const std::optional<datagen::standing::Picture> picture = datagen::standing::Find(piece.object);
        const float width = picture ? static_cast<float>(picture->width) : 128.0f;
        presentation.m_shadow_params.set_scale(piece.scale * width / 128.0f);
        place.m_shadow_name = kClutterShadow;
    }
    return place;
}

// The room's things in drawing order, each a level above the one before: those standing in front
// of the chest's foot above the chest, the others below it.
std::vector<logic::Place> RoomPlaces(const datagen::rooms::Level& level)
{
    const std::vector<datagen::arrange::Piece> pieces = datagen::arrange::Arrange(datagen::rooms::PlanFor(level));
    std::vector<logic::Place> places;
    int rank = 0;
    bool in_front = false;
    for (const datagen::arrange::Piece& piece : pieces) {
        in_front = in_front || (!piece.hung && piece.y > static_cast<float>(kChestFoot));
        const int at = (in_front ? kChestStates[0].level + 1 : kClutterLevel) + rank++;
        if (!in_front && at >= kChestStates[0].level)
            throw std::runtime_error(level.name + ": too many things behind the chest");
        places.push_back(PiecePlace(piece, 0, at, level.backdrop));
    }
    return places;
}

datagen::rooms::Level RoomLevel(std::string name, const char* backdrop, const PlaceSpec* specs, int num_specs,
    const TaskList& tasks, bool with_chest)
{
    return {std::move(name), backdrop, std::vector<PlaceSpec>(specs, specs + num_specs), tasks, with_chest};
}

// Writes one level's placement file; the first level and the clock room have a chest.
bool WriteLevel(const std::string& path, std::list<logic::Place> places, bool with_chest)
{
    logic::LevelMarking marking;
    marking.m_name = path;
    if (with_chest)
        marking.m_objs.push_back(Chest());
    marking.m_xml_levels = marking.collect_levels();
    marking.set_places(places);
    try {
        marking.write_places();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "level_places: %s: %s\n", marking.places_file_path().c_str(), error.what());
        return false;
    }
    return true;
}

// The study: its room, and the pines of the valley behind its window on plane 1.
std::list<logic::Place> Study(const std::string& name, const PlaceSpec* specs, int num_specs, bool with_chest)
{
    const std::vector<logic::Place> room
        = RoomPlaces(RoomLevel(name, kStudy, specs, num_specs, kStudyTasks, with_chest));
    std::list<logic::Place> places(room.begin(), room.end());
    int level = kClutterLevel;
    for (int x = kPinesFrom; x <= kPinesTo; x += kPinesStep) {
        datagen::arrange::Piece pine{kPine, static_cast<float>(x), static_cast<float>(kPinesY), 0.0f, kPineScale, true};
        places.push_back(PiecePlace(pine, 1, level++));
    }
    for (const Backdrop& backdrop : kBackdrops)
        places.push_back(BackdropPlace(backdrop));
    return places;
}

// The twin halls: the scenery both pictures show, then the differences, each one on its own
// place, turned or scaled as it asks, drawn among the scenery by where it stands.
std::list<logic::Place> TwinHalls(const ModeLevel& mode)
{
    std::vector<PlaceSpec> specs(std::begin(kDifferencesPlaces), std::end(kDifferencesPlaces));
    specs.insert(specs.end(), std::begin(kDifferences), std::end(kDifferences));
    const std::vector<logic::Place> room
        = RoomPlaces(RoomLevel(mode.name, kTwinHalls, specs.data(), static_cast<int>(specs.size()), mode.tasks, false));
    auto is_difference = [](const logic::Place& place) {
        for (const PlaceSpec& difference : kDifferences)
            if (place.m_obj_name == difference.object)
                return true;
        return false;
    };
    std::list<logic::Place> places;
    for (const logic::Place& place : room)
        if (!is_difference(place))
            places.push_back(place);
    places.push_back(BackdropPlace({kTwinHalls, 0, kScreenWidth, kScreenHeight}));
    for (const PlaceSpec& difference : kDifferences)
        for (const logic::Place& place : room)
            if (place.m_obj_name == difference.object)
                places.push_back(place);
    return places;
}

int WriteAll(const std::string& levels)
{
    if (!WriteLevel(levels + kName, Study(kName, kPlaces, static_cast<int>(std::size(kPlaces)), true), true))
        return 1;
    for (const ModeLevel& mode : kModeLevels) {
        std::list<logic::Place> places;
        if (mode.places == kDifferencesPlaces) {
            places = TwinHalls(mode);
        } else {
            datagen::rooms::Level level = RoomLevel(mode.name, mode.backdrop, mode.places, mode.num_places, mode.tasks,
                std::string(mode.name) == kPipeChestLevel);
            level.on_top = std::string(mode.play_mode) == "search_pairs";
            const std::vector<logic::Place> room = RoomPlaces(level);
            places.assign(room.begin(), room.end());
            places.push_back(BackdropPlace({mode.backdrop, 0, kScreenWidth, kScreenHeight}));
        }
        if (!WriteLevel(levels + mode.name, places, std::string(mode.name) == kPipeChestLevel))
            return 1;
    }
    // The attic by night: its candles, one of them burning, among its things.
    std::vector<PlaceSpec> attic;
    for (const datagen::dark_level::LitPlace& lit : datagen::dark_level::kPlaces)
        attic.push_back(lit.place);
    std::list<logic::Place> dark;
    for (logic::Place place : RoomPlaces(RoomLevel(datagen::dark_level::kName, datagen::dark_level::kRoom, attic.data(),
             static_cast<int>(attic.size()), datagen::dark_level::kTasks, false))) {
        for (const datagen::dark_level::LitPlace& lit : datagen::dark_level::kPlaces)
            if (place.m_obj_name == lit.place.object
                && place.m_presentations[0].m_point.x == static_cast<float>(lit.place.x))
                place.m_lit = lit.lit;
        dark.push_back(place);
    }
    dark.push_back(BackdropPlace({datagen::dark_level::kRoom, 0, kScreenWidth, kScreenHeight}));
    if (!WriteLevel(levels + datagen::dark_level::kName, dark, false))
        return 1;
    // The study behind the elder's dialog: the first level's room and things, no chest.
    if (!WriteLevel(
            levels + kStudyScene, Study(kName, kStudyPlaces, static_cast<int>(std::size(kStudyPlaces)), false), false))
        return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string data;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--data")
            data = argv[i + 1];
    }
    if (data.empty()) {
        std::fprintf(stderr, "usage: level_places --data DIR\n");
        return 2;
    }
    try {
        return WriteAll(data + "/logic/levels/");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "level_places: %s\n", error.what());
        return 1;
    }
}
