/*
 * Fills a widget's colour slots from the skin, going through slots 0 and 1 first and the caller's
 * nodes after them.
 */
#include "library/ui/gui/ListColors.h"

#include "engine/widgets/Widget.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/Control.h"

namespace tovak::ui {

void read_skin_colors(
    Engine::Widget& widget, const std::string& path, bool has_background, std::initializer_list<SkinColorNode> nodes)
{
    Skin& skin = control_skin();
    widget.SetColor(0, Engine::Color(0, 0, 0, 0));
    widget.SetColor(1, Engine::Color(0, 0, 0, 0));
    if (!has_background) {
        if (skin.value_exist(path + "/background", "color"))
            widget.SetColor(0, skin.color(path + "/background"));
        if (skin.value_exist(path + "/border", "color"))
            widget.SetColor(1, skin.color(path + "/border"));
    }
    // The node string brings its own slash, so path "list" with node "/text" reads "list/text". A
    // colour the skin lacks leaves its slot untouched.
    for (const auto& c : nodes)
        if (skin.value_exist(path + c.node, "color"))
            widget.SetColor(c.index, skin.color(path + c.node));
}

} // namespace tovak::ui
