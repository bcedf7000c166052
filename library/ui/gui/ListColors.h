#pragma once
// The colours of a skinned list or edit field: background and outline transparent, or from the
// "background" and "border" nodes when no background image is drawn, then each named colour node.
#include <initializer_list>
#include <string>

namespace Engine {
class Widget;
} // namespace Engine

namespace tovak::ui {

struct SkinColorNode {
    const char* node; // "/text"
    int index; // the widget's colour index
};

void read_skin_colors(
    Engine::Widget& widget, const std::string& path, bool has_background, std::initializer_list<SkinColorNode> nodes);

} // namespace tovak::ui
