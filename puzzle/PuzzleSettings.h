#pragma once
// Everything that makes one jigsaw puzzle differ from another, read once from its element of the
// mini-game file: the three pictures, the screen area, the picture's place, the piece shadows and
// the reach and speed of the snap home. Absent keys give empty texts and zeros.
#include "library/Geometry.h"
#include "library/ui/gui/MiniGameBase.h"
#include "minigames/HostFunctions.h"

#include <string>

namespace tovak::ui {
class XmlFile;
}

namespace tovak::puzzle {

class PuzzleSettings : public ui::MiniGameSettingsBase {
public:
    // `node` is the path of the puzzle's element in `document`; `on_piece_attached` may be empty.
    PuzzleSettings(const ui::XmlFile& document, const std::string& node, minigames::MousePosition mouse_position,
        minigames::GameEvent on_piece_attached);

    std::string m_node;
    std::string m_image_fname;
    std::string m_mask_fname;
    std::string m_back_fname;
    math::Point2i m_screen_size;
    math::Point2i m_image_pos;
    minigames::MousePosition m_mouse_position;
    minigames::GameEvent m_on_piece_attached;
    math::Point2i m_shadow_shift;
    unsigned int m_shadow_alpha = 0;
    unsigned int m_attach_distance = 0;
    float m_initial_speed = 0.0f;
    float m_acceleration = 0.0f;
};

} // namespace tovak::puzzle
