/*
 * Fills the settings by putting the node's path in front of each key, so one document can hold
 * several puzzles under different nodes. The two callbacks come from the host and are moved in. No
 * range check stands here: Puzzle::create checks the three number pairs when it takes the
 * settings.
 */
#include "puzzle/PuzzleSettings.h"

#include "library/ui/XmlFile.h"
#include "minigames/SettingsKeys.h"

namespace tovak::puzzle {

PuzzleSettings::PuzzleSettings(const ui::XmlFile& document, const std::string& node,
    minigames::MousePosition mouse_position, minigames::GameEvent on_piece_attached)
    : m_node(node), m_mouse_position(std::move(mouse_position)), m_on_piece_attached(std::move(on_piece_attached))
{
    m_image_fname = document.get_string(node + "/@image_fname");
    m_mask_fname = document.get_string(node + "/@mask_fname");
    m_back_fname = document.get_string(node + "/@back_fname");
    m_screen_size = minigames::read_int_pair(document, node + "/@screen_size");
    m_image_pos = minigames::read_int_pair(document, node + "/@image_pos");
    m_shadow_shift = minigames::read_int_pair(document, node + "/piece/shadow/@shift");
    // For the node "game/puzzle" this reads "game/puzzle/piece/shadow/@alpha".
    m_shadow_alpha = document.get_uint((node + "/piece/shadow/@alpha").c_str(), 0);
    m_attach_distance = document.get_uint((node + "/piece/attach/@distance").c_str(), 0);
    m_initial_speed = document.get_float((node + "/piece/attach/@initial_speed").c_str(), 0.0f);
    m_acceleration = document.get_float((node + "/piece/attach/@acceleration").c_str(), 0.0f);
}

} // namespace tovak::puzzle
