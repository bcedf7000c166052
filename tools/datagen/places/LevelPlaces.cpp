// Writes the placement files of the sample levels beside the level files the generator made, with
// the level editor's own writer, so that they are read as the editor's files are.
//
//   level_places --data <build>/data
#include "logic/LevelMarking.h"
#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/SampleLevel.h"
#include "tools/datagen/Standing.h"

#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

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
// corners of the size drawn.
logic::Presentation Standing(const std::string& object, int plane, tovak::math::Point2<float> point, int level,
    tovak::math::Dimensions2<float> drawn)
{
    const std::optional<datagen::standing::Picture> picture = datagen::standing::Find(object);
    if (!picture)
        throw std::runtime_error("no picture size and junction for \"" + object + "\"");
    const float width = static_cast<float>(picture->width), height = static_cast<float>(picture->height);
    logic::Presentation at(0, plane, point, level, true);
    at.m_params.m_size = {width, height};
    at.m_params.m_anchor = {picture->junction_x / width, picture->junction_y / height};
    at.m_params.m_corners = logic::default_corners(drawn, at.m_params.m_anchor);
    return at;
}

// A backdrop's place: the size of its plane, below every object.
logic::Place BackdropPlace(const Backdrop& backdrop)
{
    const float w = static_cast<float>(backdrop.width), h = static_cast<float>(backdrop.height);
    logic::Place place(Standing(backdrop.object, backdrop.plane, {w / 2, h / 2}, 0, {w, h}));
    place.m_obj_name = backdrop.object;
    return place;
}

// Rows of clutter, each object a level above the one before, cycling through the given kinds
// where a row names none.
template <size_t R, size_t K>
void AddClutter(std::list<logic::Place>& places, const ClutterRow (&rows)[R], const char* const (&kinds)[K])
{
    size_t cycle = 0;
    int level = kClutterLevel;
    for (const ClutterRow& row : rows) {
        const float shrink = 1.0f - static_cast<float>(row.size) / 128.0f;
        for (int x = row.x0; x <= row.x1; x += row.step) {
            const std::string object = row.object ? row.object : kinds[cycle++ % K];
            const tovak::math::Vector2<float> moved{kClutterJunctionX * shrink, kClutterJunctionY * shrink};
            const float side = static_cast<float>(row.size);
            logic::Presentation at = Standing(object, row.plane,
                {static_cast<float>(x) + moved.x, static_cast<float>(row.y) + moved.y}, level++, {side, side});
            at.m_shadow_params.set_scale(1.0f - shrink);
            logic::Place place(at);
            place.m_obj_name = object;
            if (row.plane == 0) {
                place.m_shadow_name = kClutterShadow;
                place.m_shadow_offset = {-moved.x, -moved.y};
            }
            places.push_back(place);
        }
    }
}

// The first level's clutter rows and its backdrops, which the dark level shares.
void AddStudy(std::list<logic::Place>& places)
{
    AddClutter(places, kClutterRows, kClutter);
    for (const Backdrop& backdrop : kBackdrops)
        places.push_back(BackdropPlace(backdrop));
}

logic::Place SpecPlace(const PlaceSpec& spec)
{
    const tovak::math::Point2<float> at{static_cast<float>(spec.x), static_cast<float>(spec.y)};
    // A free place keeps the default form: the editor shows nothing on it and fits nothing. An
    // object's place is where it stands, its picture drawn at its own size.
    logic::Place place(*spec.object ? Standing(spec.object, 0, at, spec.level, {128.0f, 128.0f})
                                    : logic::Presentation(0, 0, at, spec.level, true));
    place.m_obj_name = spec.object;
    logic::ObjDrawingParams& params = place.m_presentations[0].m_params;
    if (!params.set_angle(spec.angle) || !params.set_scale(spec.scale))
        throw std::runtime_error(std::string("cannot turn or scale the place of \"") + spec.object + "\"");
    return place;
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

std::list<logic::Place> SpecPlaces(const PlaceSpec* specs, int num_specs)
{
    std::list<logic::Place> places;
    for (int i = 0; i < num_specs; ++i)
        places.push_back(SpecPlace(specs[i]));
    return places;
}

// The twin halls: the scenery both pictures show, then the differences, each one on its own
// place, turned or scaled as it asks.
std::list<logic::Place> TwinHalls()
{
    std::list<logic::Place> places = SpecPlaces(kDifferencesPlaces, static_cast<int>(std::size(kDifferencesPlaces)));
    AddClutter(places, kDifferencesRows, kDifferencesClutter);
    places.push_back(BackdropPlace({kTwinHalls, 0, kScreenWidth, kScreenHeight}));
    for (const PlaceSpec& difference : kDifferences)
        places.push_back(SpecPlace(difference));
    return places;
}

int WriteAll(const std::string& levels)
{
    std::list<logic::Place> first = SpecPlaces(kPlaces, static_cast<int>(std::size(kPlaces)));
    AddStudy(first);
    if (!WriteLevel(levels + kName, first, true))
        return 1;
    for (const ModeLevel& mode : kModeLevels) {
        std::list<logic::Place> places = SpecPlaces(mode.places, mode.num_places);
        if (mode.places == kDifferencesPlaces) {
            places = TwinHalls();
        } else {
            AddClutter(places, kRoomRows, kRoomClutter);
            places.push_back(BackdropPlace({mode.backdrop, 0, kScreenWidth, kScreenHeight}));
        }
        if (!WriteLevel(levels + mode.name, places, std::string(mode.name) == kPipeChestLevel))
            return 1;
    }
    // The attic by night: its candles, one of them burning, among its clutter.
    std::list<logic::Place> dark;
    for (const datagen::dark_level::LitPlace& lit : datagen::dark_level::kPlaces) {
        logic::Place place = SpecPlace(lit.place);
        place.m_lit = lit.lit;
        dark.push_back(place);
    }
    AddClutter(dark, kRoomRows, kRoomClutter);
    dark.push_back(BackdropPlace({datagen::dark_level::kRoom, 0, kScreenWidth, kScreenHeight}));
    if (!WriteLevel(levels + datagen::dark_level::kName, dark, false))
        return 1;
    // The study behind the elder's dialog: the first level's clutter and backdrops, no chest.
    std::list<logic::Place> study = SpecPlaces(kStudyPlaces, static_cast<int>(std::size(kStudyPlaces)));
    AddStudy(study);
    if (!WriteLevel(levels + kStudyScene, study, false))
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
