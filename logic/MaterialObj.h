#pragma once
// The level objects as far as placing them needs: the catalogue name, the shadow, the look and
// point shown now, the carrier's presentations and the lit flag. Clicks, updates and streams come
// with the running game.
#include "library/Geometry.h"
#include "logic/Presentation.h"

#include <string>
#include <vector>

namespace tovak::brakken::logic {

class Game;
class ObjPlacement;

class Obj {
public:
    virtual ~Obj() = default;

    Game* m_game = nullptr; // null while detached
};

class MaterialObj : public Obj {
public:
    // The name of the presentation the object shows now.
    virtual std::string presentation_name() const = 0;
    // Every placement the object may show.
    virtual std::vector<Presentation> presentations() const;

    std::string m_name;
    std::string m_shadow_name;
    math::Vector2<float> m_shadow_offset;
    Presentation m_presentation;
    bool m_lit = false;
    std::string m_carrier_id;
    std::vector<Presentation> m_carrier_presentations;

protected:
    void assign(const ObjPlacement& placement);
};

// An object that always shows its catalogue entry's one presentation.
class StaticObj : public MaterialObj {
public:
    explicit StaticObj(const ObjPlacement& placement) { assign(placement); }
    // Asks the game's catalogue each time; empty while detached or not catalogued.
    std::string presentation_name() const override;
};

} // namespace tovak::brakken::logic
