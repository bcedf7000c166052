#pragma once
// A plain rectangle held in the "position" and "dimensions" properties of a group, with no control:
// a new group starts at "0; 0" with "50; 50".
#include "library/ui/gui/RectanglePropertyHolderBase.h"

namespace tovak::ui {

class RectanglePropertyHolder : public RectanglePropertyHolderBase {
public:
    RectanglePropertyHolder(const std::string& group_name, bool common);

    math::Point2<int> position() override;
    math::Dimensions2<int> dimensions() override;
    void set_position(const math::Point2<int>& point) override;
    void set_dimensions(const math::Dimensions2<int>& size) override;
    math::Point2<int> absolute_position() override { return position(); }
    bool is_active() override { return true; }

protected:
    // A holder on the group that stores no defaults: a derived holder stores its own.
    struct NoDefaults { };
    RectanglePropertyHolder(const std::string& group_name, bool common, NoDefaults);

private:
    std::string text(const std::string& name);
    void store(const std::string& name, const std::string& text);
};

} // namespace tovak::ui
