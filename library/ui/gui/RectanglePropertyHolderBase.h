#pragma once
// A property holder of a rectangle: the "position" and "dimensions" properties of a group (texts
// "x; y" and "w; h"), which the visual editing moves and resizes.
#include "library/Geometry.h"
#include "library/ui/UiPropertyHolder.h"

#include <string>

namespace tovak::ui {

class RectanglePropertyHolderBase : public UiPropertyHolder {
public:
    // Registers with the global visual holders manager when there is one; unregisters on destruction.
    RectanglePropertyHolderBase(const std::string& group_name, bool common);
    ~RectanglePropertyHolderBase() override;

    virtual math::Point2<int> position() = 0;
    virtual math::Dimensions2<int> dimensions() = 0;
    virtual void set_position(const math::Point2<int>& point) = 0;
    virtual void set_dimensions(const math::Dimensions2<int>& size) = 0;
    virtual math::Point2<int> absolute_position() = 0;
    // Whether the visual editor may pick it now.
    virtual bool is_active() = 0;
};

} // namespace tovak::ui
