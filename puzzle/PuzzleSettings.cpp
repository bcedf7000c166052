#include "puzzle/PuzzleSettings.h"

#include "Core/PointHelpers.h"
#include "library/ui/XmlFile.h"

namespace tovak::puzzle {

namespace {

math::Point2i read_pair(const ui::XmlFile& document, const std::string& key)
{
    return math::to_point(brakken::core::str_to_vector2(document.get_string(key)));
}

} // namespace

PuzzleSettings::PuzzleSettings(
    const ui::XmlFile& document, const std::string& node, MousePosition mouse_position, PieceAttached on_piece_attached)
    : m_mouse_position(std::move(mouse_position)), m_on_piece_attached(std::move(on_piece_attached))
{
    m_image_fname = document.get_string(node + "/@image_fname");
    m_mask_fname = document.get_string(node + "/@mask_fname");
    m_back_fname = document.get_string(node + "/@back_fname");
    m_screen_size = read_pair(document, node + "/@screen_size");
    m_image_pos = read_pair(document, node + "/@image_pos");
    m_shadow_shift = read_pair(document, node + "/piece/shadow/@shift");
    m_shadow_alpha = document.get_uint((node + "/piece/shadow/@alpha").c_str(), 0);
    m_attach_distance = document.get_uint((node + "/piece/attach/@distance").c_str(), 0);
    m_initial_speed = document.get_float((node + "/piece/attach/@initial_speed").c_str(), 0.0f);
    m_acceleration = document.get_float((node + "/piece/attach/@acceleration").c_str(), 0.0f);
}

} // namespace tovak::puzzle
