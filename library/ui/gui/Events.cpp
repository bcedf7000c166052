/*
 * Reads the cursor position from the Input at each call, not from a copy made at dispatch.
 */
#include "library/ui/gui/Events.h"

#include "library/ui/gui/Input.h"

namespace tovak::ui {

math::Point2<int> CursorEvent::position() const
{
    return input() != nullptr ? input()->position() : math::Point2<int>();
}

} // namespace tovak::ui
