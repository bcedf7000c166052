#pragma once
// The base of the passive controls: they show something and take no event.
#include "library/ui/gui/Control.h"

namespace tovak::ui {

class BasicStatic : public Control {
public:
    BasicStatic() = default;
    explicit BasicStatic(const std::string& skin_path) : Control(skin_path) { }
    BasicStatic(Control& parent, const std::string& skin_path) : Control(parent, skin_path) { }
};

} // namespace tovak::ui
