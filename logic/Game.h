#pragma once
// The running game, as far as loading and filling a level go: the catalogue, the level's layout,
// the level objects and the creator's readers of object descriptions inside a level file. Play,
// save and restore come with the rest of the game.
#include "logic/GameCreator.h"
#include "logic/LevelMarking.h"
#include "logic/ObjsDataManager.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class LevelFiles;
class Obj;

class Game {
public:
    // Seeds the run-time generator from the low 32 bits of the performance counter, so that each
    // game draws its own filling.
    Game(GameCreator& creator, boost::shared_ptr<LevelFiles> files);

    // Asks the creator for the object readers (slots 9 and 8), the catalogue (11) and the level's
    // name (13), then loads the level. Raises LevelLoadError.
    void init();

    const ObjsDataManager& objs_data() const { return m_objs_data; }
    LevelMarking& level_marking() { return m_level_marking; }
    const LevelMarking& level_marking() const { return m_level_marking; }
    LevelFiles& level_files() { return *m_files; }
    const GameCreator::ObjReaderCallback& dyn_obj_reader() const { return m_dyn_obj_reader; }
    const GameCreator::PresentationReaderCallback& presentation_reader() const { return m_presentation_reader; }
    const std::vector<boost::shared_ptr<Obj>>& objs() const { return m_objs; }

private:
    GameCreator& m_creator;
    boost::shared_ptr<LevelFiles> m_files;
    ObjsDataManager m_objs_data;
    LevelMarking m_level_marking;
    std::vector<boost::shared_ptr<Obj>> m_objs;
    GameCreator::ObjReaderCallback m_dyn_obj_reader;
    GameCreator::PresentationReaderCallback m_presentation_reader;
};

} // namespace tovak::brakken::logic
