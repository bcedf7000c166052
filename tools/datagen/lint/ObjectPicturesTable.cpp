// The pictures the objects catalogue names: every presentation of the static, animated and
// compound objects, the looks of the levels' dynamic objects, the fire of the light source and the
// shadows, each a PNG with alpha at the size it is drawn; and the levels' backdrops.
#include "tools/datagen/lint/DataLint.h"

namespace datalint {

const std::vector<Required>& ObjectPicturesTable()
{
    static const std::vector<Required> kTable = {
        {"", "gui/objects/brass_key", Kind::AlphaPicture},
        {"", "gui/objects/candlestick", Kind::AlphaPicture},
        {"", "gui/objects/candle_flame", Kind::AlphaPicture},
        {"", "gui/objects/teacup", Kind::AlphaPicture},
        {"", "gui/objects/clock_closed", Kind::AlphaPicture},
        {"", "gui/objects/clock_ringing", Kind::AlphaPicture},
        {"", "gui/objects/clock_open", Kind::AlphaPicture},
        {"", "gui/objects/oil_lamp_empty", Kind::AlphaPicture},
        {"", "gui/objects/oil_lamp_filled", Kind::AlphaPicture},
        {"", "gui/objects/oil_lamp_lit", Kind::AlphaPicture},
        {"", "gui/objects/chest_closed", Kind::AlphaPicture},
        {"", "gui/objects/chest_open", Kind::AlphaPicture},
        {"", "gui/objects/shadows/round_shadow", Kind::AlphaPicture},
        {"", "gui/objects/wall_candle", Kind::AlphaPicture},
        {"", "gui/objects/torch", Kind::AlphaPicture},
        // The levels' backdrops fill their planes: nothing of an older frame shows through.
        {"", "gui/objects/study", Kind::Picture},
        {"", "gui/objects/pantry", Kind::Picture},
        {"", "gui/objects/parlour", Kind::Picture},
        {"", "gui/objects/dining_room", Kind::Picture},
        {"", "gui/objects/twin_halls", Kind::Picture},
        {"", "gui/objects/clock_room", Kind::Picture},
    };
    return kTable;
}

} // namespace datalint
