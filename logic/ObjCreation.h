#pragma once
// Making level objects in a running game: a static, animated or compound object from a placement, by the
// kind of its catalogue entry, and a dynamic object from the level file's record.
#include <boost/shared_ptr.hpp>

namespace tovak::brakken::logic {

class DynamicObj;
class Game;
class MaterialObj;
class ObjPlacement;
struct DynObjPlacement;

// Adds the object to the game. A name the catalogue lacks, one naming a dynamic entry or an
// animated one without steps, writes an error line naming it and makes nothing (empty result).
boost::shared_ptr<MaterialObj> create_material_obj(Game& game, const ObjPlacement& placement);
// Adds the object to the game.
boost::shared_ptr<DynamicObj> create_dyn_obj(Game& game, const DynObjPlacement& record);

} // namespace tovak::brakken::logic
