#pragma once
// The layout of one hidden-object level as its files give it: windows, planes, the objects the
// level file places itself, the places of its placement file, the play parameters and the names of
// its music and ambient sound. Each start fills the free places at random (auto_marking).
#include "logic/DynObjPlacement.h"
#include "logic/NecessaryObjects.h"
#include "logic/Place.h"
#include "logic/PlayParams.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace tovak::io {
class IStream;
}

namespace tovak::brakken::logic {

class Game;
class LevelDocument;

struct LayoutWindow {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

struct LayoutPlane {
    int32_t width = 0, height = 0;
};

class LevelMarking {
public:
    // Empties windows, planes, places, object records, music and ambient names.
    void reset();
    // Every failure raises LevelLoadError naming the file.
    void load_level(Game& game, const std::string& name, bool check_names);
    // Reads the level file (name + ".xml") and, when it exists, the placement file (name + ".dat")
    // through the game's file lookup. With `check_names`, places naming an object the catalogue
    // lacks become free.
    void load(Game& game, bool check_names);

    // The placement file. Reading raises LevelLoadError for what the level cannot use.
    void read_places(io::IStream& stream);
    // Writes name + ".dat"; the old file stays until the new one is complete. Raises the object
    // stream's failure.
    void write_places() const;
    void set_places(const std::list<Place>& places) { m_places = places; }

    // The current level of every object state, records in order, states in order.
    std::vector<int32_t> collect_levels() const;
    // Needs one level per state; false (nothing changed) otherwise.
    bool apply_levels(const std::vector<int32_t>& levels);

    // A fresh random filling of the places and the tasks list carrying the level's action.
    AutoMarkingResult auto_marking(Game& game) const;
    // Whether every filling meets the play mode's requirements.
    bool can_fill(Game& game) const;

    std::string level_file_path() const { return m_name + ".xml"; }
    std::string places_file_path() const { return m_name + ".dat"; }

    std::string m_name;
    std::vector<LayoutWindow> m_windows;
    std::vector<LayoutPlane> m_planes;
    std::list<Place> m_places;
    std::vector<DynObjPlacement> m_objs;
    PlayParams m_play_params;
    std::vector<int32_t> m_xml_levels;
    std::string m_music;
    std::string m_ambient;

private:
    void read_level_file(Game& game, const LevelDocument& document);
    void rank_levels();
    // What would later index out of range or compute NaN.
    void check_layout() const;
};

} // namespace tovak::brakken::logic
