#pragma once
// When the fairy comes: while the tip recharges, one appearance is scheduled at a time, a random
// wait of "fairy/@appear_interval_min" to "fairy/@appear_interval_max" seconds of game time
// ahead; none comes while a tip is available. An appearance adds a new fairy to the field, plays
// "fairy_appear" and announces her with the game event of kind 22.
#include "logic/GameActionData.h"

#include <boost/weak_ptr.hpp>
#include <limits>

namespace tovak::brakken::gui {

class FairyRenderer;
class FieldServices;

// The payload of kind 22: the fairy that came.
class GameActionData_Fairy : public logic::GameActionData {
public:
    explicit GameActionData_Fairy(const boost::weak_ptr<FairyRenderer>& fairy) : m_fairy(fairy) { }
    boost::weak_ptr<FairyRenderer> m_fairy;
};

class FairyAppearance {
public:
    explicit FairyAppearance(FieldServices* desktop) : m_desktop(desktop) { }

    // At the end of every frame of the field.
    void step();

    // The game time of the next appearance; infinity while none is scheduled.
    float next_time() const { return m_next_time; }

private:
    FieldServices* m_desktop;
    float m_next_time = std::numeric_limits<float>::infinity();
};

} // namespace tovak::brakken::gui
