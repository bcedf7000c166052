#pragma once
// The interface layer's property holder: a holder on a group of the language manager, or of the
// common one, that reads and writes points and colours in their text forms.
#include "engine/types/Color.h"
#include "library/Geometry.h"
#include "library/PropertyHolder.h"

#include <string>

namespace tovak {
namespace ui {

class UiPropertyHolder : public properties::PropertyHolder {
public:
    UiPropertyHolder(const std::string& group_name, bool common);

    bool common() const { return m_common; }

    // The stored point or colour, stored first from the default when missing; the default
    // without a group.
    math::Point2<int> point_value(
        const std::string& name, const math::Point2<int>& default_value, const properties::UpdaterPtr& updater = {});
    Engine::Color color_value(
        const std::string& name, const Engine::Color& default_value, const properties::UpdaterPtr& updater = {});

private:
    bool m_common;
};

} // namespace ui
} // namespace tovak
