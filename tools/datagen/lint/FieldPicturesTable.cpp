// What the game field draws over a scene besides its objects: the effects' stars (skin resources),
// the fairy, the ghosts with the big one's life bar, the dark levels' darkness and torch light, and
// the skin values that pace the fairy and the ghosts.
#include "tools/datagen/lint/DataLint.h"

namespace datalint {

// Serves a fixed list of the resources the field's effects need, each row pairing a name or path
// with the kind of thing expected there. The rows fall into two groups: image ids and pictures
// first, then numbers read from the two skin files. Nothing is loaded or tested here, so a caller
// has to walk the list and do the looking up itself.
const std::vector<Required>& FieldPicturesTable()
{
    // Being a function-local static, the table is built once, on the first call, and C++
    // guarantees that even when threads race to it. In the skin rows the part after "@" is an
    // attribute and the part before it the element path, so the wave rows sit one element below
    // ghost_big. The kind is set row by row: the fairy's num_points is an Int, its speed_average a
    // Float.
    static const std::vector<Required> kTable = {
        {"", "effect_tip_star", Kind::ImageId},
        {"", "effect_take_obj", Kind::ImageId},
        {"", "effect_open_obj__star_moving", Kind::ImageId},
        {"", "effect_open_obj__star_inside", Kind::ImageId},
        {"", "gui/images/fairy_hint", Kind::AlphaPicture},
        {"", "gui/images/fairy_hint_light", Kind::Picture},
        {"", "gui/images/ghost", Kind::AlphaPicture},
        {"", "gui/images/ghost_big", Kind::AlphaPicture},
        {"", "gui/images/ghost_life", Kind::Picture},
        {"", "gui/images/ghost_life_background", Kind::Picture},
        {"", "gui/images/darkening_software", Kind::AlphaPicture},
        {"", "gui/images/lightsource", Kind::Picture},
        {"", "gui/images/night_darkness", Kind::Picture},
        {"", "gui/lights/candle_glow", Kind::Picture},
        {"common_skin.xml", "menu/game/fairy/@animation_num_rows", Kind::Int},
        {"common_skin.xml", "menu/game/fairy/@speed_average", Kind::Float},
        {"common_skin.xml", "menu/game/fairy/@num_points", Kind::Int},
        {"common_skin.xml", "menu/game/fairy/@animation_time", Kind::Float},
        {"common_skin.xml", "menu/game/fairy/@speed_after_click", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost/@speed_average", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost/@scale_time", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost/@wait_time_min", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost/@wait_time_max", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost/@num_rows", Kind::Int},
        {"skin_en.xml", "menu/game/interface/fouls/ghost/@time_animation", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost_big/@speed_average", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost_big/@num_points", Kind::Int},
        {"skin_en.xml", "menu/game/interface/fouls/ghost_big/wave/@segment_height", Kind::Int},
        {"skin_en.xml", "menu/game/interface/fouls/ghost_big/wave/@wave_speed", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost_big/wave/@wave_amplitude_max", Kind::Float},
        {"skin_en.xml", "menu/game/interface/fouls/ghost_big/wave/@wave_stretching", Kind::Float},
    };
    // Hands out the same object at each call without a copy; the reference stays valid until the
    // program's statics are destroyed.
    return kTable;
}

} // namespace datalint
